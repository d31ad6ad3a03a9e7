/*
 * Configures the production line screen entirely through PlainCodeScreen's option set:
 * common::kLines as the table, a Line ID key of length 8, the grid widths and prompts, and a use
 * check that refuses removing a line while any mc_master machine names it. Its one override
 * empties the edit boxes after every write.
 */
#include "shopfloor/masterdata/Mtc_Line.h"

#include "shopfloor/common/Codes.h"

namespace shopfloor::masterdata {

Mtc_Line::Mtc_Line(QWidget* parent)
    : PlainCodeScreen({.window = "Mtc_Line",
                       .caption = "Maintenance - Product Line ",
                       .sizeTwips = QSize(9288, 6264),
                       .grid = "msfgLine",
                       .keyCaption = "Line ID",
                       .keyLength = 8,
                       .descTitle = "Line Description",
                       .widths = {0, 1200, 2800, 1000, 1500, 1800},
                       .table = common::kLines,
                       .missingKey = "Please enter the Line ID",
                       .use = {.countSql = "SELECT count(*) FROM mc_master WHERE line_id = ?",
                               .opening = "This Production Line cannot be removed, ",
                               .plural = " machine are",
                               .singular = " machine is"}},
                      parent) {}

// The saved line leaves the boxes empty before the reload.
void Mtc_Line::afterWrite(Mode) { clearEditBoxes(); }

}  // namespace shopfloor::masterdata
