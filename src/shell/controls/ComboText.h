#pragma once
// The typed text of a combo box matched to its list.

class QComboBox;

namespace shell {

// Upper-cases the combo box's text (codes above 96 move down by 32) and selects the
// list entry that equals it; empties the text when there is none.
void MatchComboText(QComboBox* cbo);

}  // namespace shell
