#pragma once
// Copying a combo box record (TComboState) onto a QComboBox and back.
#include <QString>

class QComboBox;
class QWidget;
struct TComboState;

// A combo box named name; typed text allowed when editable (typed entries are
// never added to the list by the box itself).
QComboBox* NewComboBox(const QString& name, bool editable, QWidget* parent);

// Puts the items (when they differ), the selected item and, for a box that
// takes typed text, the text into box. No selection (-1) keeps the text.
void ApplyComboState(QComboBox* box, const TComboState& state);

// Reads items, selection and text. A box that takes typed text reports the
// item whose text equals the typed text (or -1), as a typed value selects
// nothing else.
void CollectComboState(const QComboBox* box, TComboState& state);
