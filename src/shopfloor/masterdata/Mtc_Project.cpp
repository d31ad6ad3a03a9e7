/*
 * Project maintenance is a PlainCodeScreen set up entirely by data: the window texts, a
 * 10-character key, six column widths (column 0 first), the projects table, and a use check that
 * refuses to delete a project while any part_info row names it, worded as one "Part No. is" or
 * several "Part No. are".
 */
#include "shopfloor/masterdata/Mtc_Project.h"

#include "shopfloor/common/Codes.h"

namespace shopfloor::masterdata {

Mtc_Project::Mtc_Project(QWidget* parent)
    : PlainCodeScreen({.window = "Mtc_Project",
                       .caption = "Maintenance - Project",
                       .sizeTwips = QSize(9348, 6288),
                       .grid = "msfgProject",
                       .keyCaption = "Project ID",
                       .keyLength = 10,
                       .descTitle = "Project Description",
                       .widths = {0, 1400, 3000, 1200, 1600, 1600},
                       .table = common::kProjects,
                       .missingKey = "Please enter the Project ID",
                       .use = {.countSql = "SELECT count(*) FROM part_info WHERE proj_id = ?",
                               .opening = "This Project cannot be removed, ",
                               .plural = " Part No. are",
                               .singular = " Part No. is"}},
                      parent) {}

}  // namespace shopfloor::masterdata
