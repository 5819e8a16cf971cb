/*
 * Moves a combo box record between TComboState and a QComboBox: ApplyComboState writes the items,
 * the selection and the typed text, and CollectComboState reads them back in the same form.
 * NewComboBox creates boxes that never add typed text to their own list.
 */
#include "ui/encoding/ComboBoxState.h"

#include "encoding/EncoderControls.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

QStringList BoxItems(const QComboBox* box)
{
    QStringList items;
    items.reserve(box->count());
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

}  // namespace

QComboBox* NewComboBox(const QString& name, bool editable, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(editable);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(6);
    box->setMaxVisibleItems(20);
    if (editable && box->lineEdit())
        box->lineEdit()->setObjectName(name + QStringLiteral("_edit"));
    return box;
}

void ApplyComboState(QComboBox* box, const TComboState& state)
{
    // Comparing first leaves an unchanged list alone. Calling clear() and addItems() would drop
    // the current item and send index changes even when nothing differs.
    if (BoxItems(box) != state.Items) {
        box->clear();
        box->addItems(state.Items);
    }
    // An index outside the list, e.g. 5 in a box of three items, becomes -1, meaning nothing is
    // selected.
    const int index = (state.ItemIndex >= 0 && state.ItemIndex < box->count()) ? state.ItemIndex : -1;
    box->setCurrentIndex(index);
    if (box->isEditable()) {
        // Setting the index puts that item's text in the edit. Typed text that differs from it, or
        // that has no selected item, is therefore written afterwards.
        if (index < 0 || box->itemText(index) != state.Text)
            box->setEditText(state.Text);
    }
}

void CollectComboState(const QComboBox* box, TComboState& state)
{
    state.Items = BoxItems(box);
    state.Text = box->currentText();
    int index = box->currentIndex();
    // Example: items "a" and "b", item 1 current but "a" typed: the typed text wins and the index
    // becomes 0. Typed "c" gives -1.
    if (box->isEditable() && (index < 0 || box->itemText(index) != state.Text))
        index = state.Items.indexOf(state.Text);
    state.ItemIndex = index;
}
