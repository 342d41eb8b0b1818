#pragma once

#include <span>
#include <string_view>

namespace vlm {

class BoardPlan;
class FieldTable;

// Makes the directories that a record names on drive C:; those elsewhere are the sysop's business. Throws InstallError.
void Install_MakeDirectoriesOf(const FieldTable& fields, std::span<const char> record);

// Writes the plan's directories, record files and databases to drive C:. The ISAM engine must be running.
// Throws InstallError.
void Install_StoreRecords(const BoardPlan& plan, std::string_view sysopPassword);

}  // namespace vlm
