/*
 * Configures the process group screen entirely through PlainCodeScreen's option set:
 * common::kProcessGroups as the table, a Process Group key of length 10, the grid widths and
 * prompts, and a use check that refuses removing a group while proc_list still has processes in
 * it. Nothing is overridden, so the list, the checks and the writes all come from PlainCodeScreen.
 */
#include "shopfloor/masterdata/Mtc_PGRP.h"

#include "shopfloor/common/Codes.h"

namespace shopfloor::masterdata {

Mtc_PGRP::Mtc_PGRP(QWidget* parent)
    : PlainCodeScreen({.window = "Mtc_PGRP",
                       .caption = "Maintenance - Process Group",
                       .sizeTwips = QSize(9348, 6288),
                       .grid = "msfgPGRP",
                       .keyCaption = "Process Group",
                       .keyLength = 10,
                       .descTitle = "Group Description",
                       .widths = {0, 1400, 3000, 1200, 1600, 1600},
                       .table = common::kProcessGroups,
                       .missingKey = "Please enter the Process Group",
                       .use = {.countSql = "SELECT count(*) FROM proc_list WHERE proc_group = ?",
                               .opening = "This Process Group cannot be removed, ",
                               .plural = " Process are",
                               .singular = " Process is"}},
                      parent) {}

}  // namespace shopfloor::masterdata
