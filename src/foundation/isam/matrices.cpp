/*
 * Turns the general matrix operations of XyDb into calls in terms of users, areas and net systems.
 * Each class fixes which names lie on X and which on Y, and passes its calls on with that
 * dimension. UserNewsDb works with numbers and a chosen user, while ForwardDb looks a system up by
 * name for each call that names one.
 */
#include "foundation/isam/matrices.h"

#include "foundation/records/board.h"

namespace vlm {
namespace {

constexpr XyAxis kUserNames{.nameWidth = 40, .uniqueNames = true};
constexpr XyAxis kAreaNames{.nameWidth = 64};
// A deleted record's name becomes "\" and a link, so seven digits are what an eight-character name
// has room for.
constexpr XyAxis kSystemNames{.nameWidth = 8, .hasFlag = true, .cached = true, .uniqueNames = true, .linkDigits = 7};

template <typename Matrix>
std::unique_ptr<Matrix> OpenMatrix(const Board& board) {
    // Opening can fail, which the constructor could not report, so it is a separate step; on
    // failure the half-ready object is destroyed here.
    auto matrix = std::make_unique<Matrix>();
    // No separator is added, so the text of matrixDir must end with one.
    if (!matrix->Open(board.portData.matrixDir.str() + std::string(Matrix::kBaseName))) return nullptr;
    return matrix;
}

}  // namespace

UserNewsDb::UserNewsDb() : XyDb(kUserNames, kAreaNames) {}

// The row is 0, which is no user, until SetUser has been called.
bool UserNewsDb::IfOn(int area) { return B_IfOn(user_, area); }

bool UserNewsDb::SetOn(int area, bool on) { return B_Set(user_, area, on); }

int UserNewsDb::NewUser(std::string_view name) { return B_New(Dimension::X, {std::string(name)}); }

bool UserNewsDb::ChangeUser(int user, std::string_view name) {
    return B_Change(user, Dimension::X, {std::string(name)});
}

bool UserNewsDb::DeleteUser(int user) { return B_Del(user, Dimension::X); }

int UserNewsDb::NewArea(std::string_view name) { return B_New(Dimension::Y, {std::string(name)}); }

bool UserNewsDb::ChangeArea(int area, std::string_view name) {
    return B_Change(area, Dimension::Y, {std::string(name)});
}

bool UserNewsDb::DeleteArea(int area) { return B_Del(area, Dimension::Y); }

ForwardDb::ForwardDb() : XyDb(kAreaNames, kSystemNames) {}

// An unknown system becomes column 0, for which B_IfOn logs an error and gives false.
bool ForwardDb::IfOn(int area, std::string_view system) { return B_IfOn(area, FindSystem(system)); }

bool ForwardDb::SetOn(int area, std::string_view system, bool on) { return B_Set(area, FindSystem(system), on); }

int ForwardDb::NewArea(std::string_view name) { return B_New(Dimension::X, {std::string(name)}); }

bool ForwardDb::ChangeArea(int area, std::string_view name) {
    return B_Change(area, Dimension::X, {std::string(name)});
}

bool ForwardDb::DeleteArea(int area) { return B_Del(area, Dimension::X); }

int ForwardDb::NewSystem(std::string_view name, bool flag) { return B_New(Dimension::Y, {std::string(name), flag}); }

// The old name is looked up first, so the column keeps its number and its bits under the new name.
bool ForwardDb::ChangeSystem(std::string_view oldName, std::string_view newName, bool flag) {
    return B_Change(FindSystem(oldName), Dimension::Y, {std::string(newName), flag});
}

bool ForwardDb::DeleteSystem(std::string_view name) { return B_Del(FindSystem(name), Dimension::Y); }

int ForwardDb::FindSystem(std::string_view name) { return FindName(name, Dimension::Y); }

std::string ForwardDb::GetSystemName(int system) {
    return B_GetRecByNum(system, Dimension::Y).value_or(XyRecord{}).name;
}

std::unique_ptr<UserNewsDb> UserNews_Open(const Board& board) { return OpenMatrix<UserNewsDb>(board); }

std::unique_ptr<ForwardDb> Forward_Open(const Board& board) { return OpenMatrix<ForwardDb>(board); }

}  // namespace vlm
