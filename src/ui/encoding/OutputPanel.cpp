/*
 * Builds the Output panel's controls and layout, and copies its part of the encoder controls
 * record onto them and back. The three folder buttons do nothing by themselves: SetFolderActions
 * gives them the window's actions, whose texts and triggers they take over. Label and check box
 * texts come from the string table in SetLang. The combo box items come only from the record.
 */
#include "ui/encoding/OutputPanel.h"

#include "encoding/EncoderControls.h"
#include "lang/AppStrings.h"
#include "ui/encoding/ComboBoxState.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

TOutputPanel::TOutputPanel(QWidget* parent)
    : TEncoderPanel(parent)
{
    lblOutputDir = AddLabel(QStringLiteral("lblOutputDir"));
    cbOutDirMode = AddCombo(QStringLiteral("cbOutDirMode"), false);
    // Editable so a folder path can be typed, and wider than the other boxes so a path fits.
    cbOutDir = AddCombo(QStringLiteral("cbOutDir"), true);
    cbOutDir->setMinimumContentsLength(20);
    // Plain tool buttons, not made through the Add helpers: they run commands and carry no value,
    // so they take no part in Changed.
    auto makeButton = [this](const char* name) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return b;
    };
    btnEditOutputDirList = makeButton("btnEditOutputDirList");
    btnBrowseOutDir = makeButton("btnBrowseOutDir");
    btnExploreOutDir = makeButton("btnExploreOutDir");
    lblOutputFileExt = AddLabel(QStringLiteral("lblOutputFileExt"));
    cbOutputExt = AddCombo(QStringLiteral("cbOutputExt"), true);
    cbOutputExt->setMinimumContentsLength(5);
    lblIfOutputExists = AddLabel(QStringLiteral("lblIfOutputExists"));
    cbOutputExists = AddCombo(QStringLiteral("cbOutputExists"), false);
    chKeepDates = AddCheck(QStringLiteral("chKeepDates"));
    chSaveHtml = AddCheck(QStringLiteral("chSaveHtml"));
    chFastStart = AddCheck(QStringLiteral("chFastStart"));
    lblAfterConversion = AddLabel(QStringLiteral("lblAfterConversion"));
    cbAfterConversion = AddCombo(QStringLiteral("cbAfterConversion"), false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(4);
    layout->addWidget(lblOutputDir);
    layout->addWidget(cbOutDirMode);
    layout->addWidget(cbOutDir);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnEditOutputDirList);
    // The stretch keeps the edit-list button at the left and the other two at the right edge.
    buttons->addStretch(1);
    buttons->addWidget(btnExploreOutDir);
    buttons->addWidget(btnBrowseOutDir);
    layout->addLayout(buttons);

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(4);
    grid->addWidget(lblOutputFileExt, 0, 0);
    // Left-aligned so the short extension box keeps its own width instead of filling the column.
    grid->addWidget(cbOutputExt, 0, 1, Qt::AlignLeft);
    grid->addWidget(lblIfOutputExists, 1, 0);
    grid->addWidget(cbOutputExists, 1, 1);
    grid->addWidget(lblAfterConversion, 2, 0);
    grid->addWidget(cbAfterConversion, 2, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    layout->addWidget(chKeepDates);
    layout->addWidget(chSaveHtml);
    layout->addWidget(chFastStart);
    // Gives the controls their texts now; the settings pane calls SetLang again on a language
    // switch.
    SetLang();
}

void TOutputPanel::SetFolderActions(QAction* editList, QAction* browse, QAction* explore)
{
    // A default action gives the button the action's text and makes a click trigger it.
    btnEditOutputDirList->setDefaultAction(editList);
    btnBrowseOutDir->setDefaultAction(browse);
    btnExploreOutDir->setDefaultAction(explore);
}

void TOutputPanel::ApplyControls(const TEncoderControls& c)
{
    ApplyComboState(cbOutDirMode, c.cbOutDirMode);
    ApplyComboState(cbOutDir, c.cbOutDir);
    // The folder text is not one of the list entries as a rule: keep it.
    if (cbOutDir->currentText() != c.cbOutDir.Text)
        cbOutDir->setEditText(c.cbOutDir.Text);
    ApplyComboState(cbOutputExt, c.cbOutputExt);
    ApplyComboState(cbOutputExists, c.cbOutputExists);
    chKeepDates->setChecked(c.chKeepDates);
    chSaveHtml->setChecked(c.chSaveHtml);
    chFastStart->setChecked(c.chFastStart);
    ApplyComboState(cbAfterConversion, c.cbAfterConversion);
}

void TOutputPanel::CollectControls(TEncoderControls& c) const
{
    CollectComboState(cbOutDirMode, c.cbOutDirMode);
    // Each field is read back into the same record member that ApplyControls wrote it from.
    CollectComboState(cbOutDir, c.cbOutDir);
    CollectComboState(cbOutputExt, c.cbOutputExt);
    CollectComboState(cbOutputExists, c.cbOutputExists);
    c.chKeepDates = chKeepDates->isChecked();
    c.chSaveHtml = chSaveHtml->isChecked();
    c.chFastStart = chFastStart->isChecked();
    CollectComboState(cbAfterConversion, c.cbAfterConversion);
}

void TOutputPanel::SetLang()
{
    // Only labels and check boxes get texts here; the combo box items belong to the record and
    // change with it.
    const TMainModuleStrings& s = Lang().Main;
    lblOutputDir->setText(s.OutputDir);
    lblOutputFileExt->setText(s.lblOutputFileExt);
    lblIfOutputExists->setText(s.lblIfOutputExists);
    chKeepDates->setText(s.chKeepDates);
    chKeepDates->setToolTip(s.KeepDates);
    chSaveHtml->setText(s.chSaveHtml);
    chFastStart->setText(s.chFastStart);
    lblAfterConversion->setText(s.lblAfterConversion);
}
