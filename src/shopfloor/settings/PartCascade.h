#pragma once
// The project-to-part choice of the route and queue-time windows: a project list,
// and a part list that starts with an empty entry.

#include <QString>

class QComboBox;
class QFont;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace shopfloor::settings {

// Reads the projects, then empties the list and adds each; nothing is chosen.
// Throws db::DbError (the list keeps what it held).
void LoadProjectList(QComboBox* cboProject);
// The project list as a window loads it: a failure shows its description alone
// (no icon, the application's title).
void LoadProjectListShowingFailure(QComboBox* cboProject);
// Reads the project's parts, then empties the list and adds an empty entry and each
// part, choosing none. Throws db::DbError.
void LoadProjectParts(QComboBox* cboItemName, const QString& project);
// The chosen project's parts loaded (a failure shows the error box) and the first,
// empty, entry chosen quietly. False without a project or when the parts could not be read.
bool LoadChosenProjectParts(QComboBox* cboProject, QComboBox* cboItemName);

// A drop-down list (Arial 9) with its caption as buddy and accessible name.
QComboBox* makeDropDown(const QString& name, QWidget* parent);
QLabel* makeLabel(const QString& text, QWidget* buddy, QWidget* parent);
// A button of these windows: Arial 9 bold.
QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent);

// The top row of these windows: "Project" with cboProject, then "Part No" with cboItemName.
QHBoxLayout* projectPartRow(QWidget* parent, QComboBox*& cboProject, QComboBox*& cboItemName);
// "Save", "Cancel" and "Exit" at the right.
QHBoxLayout* saveCancelExit(QWidget* parent, QPushButton*& cmdSave, QPushButton*& cmdCancel, QPushButton*& cmdExit);

}  // namespace shopfloor::settings
