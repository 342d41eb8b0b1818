// Texts by number: the system texts of VELMORA.REZ and the texts of the caller's language.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "foundation/lang/text_id.h"
#include "foundation/log/log.h"

namespace vlm {

struct Board;
struct LanguageRec;

// Opens VELMORA.REZ in the directory that MB_DATA names, or else beside the program. A program may
// go on without it: the start-up's texts are built in, with those that it adds, and every other system text
// then names its number.
bool Lang_OpenSystem();

// Adds the source of numbered texts (as in board/texts) that the program carries, so that its help reads as
// sentences where VELMORA.REZ cannot be found, and a number that the board's files lack, as those of an older
// release do, reads as the program's own text, for the system and in every caller's language. The source must
// outlive the program.
void Lang_AddBuiltInTexts(std::string_view source);

// For a program that also runs where there is no board yet: gives the bytes that stand in for a missing VELMORA.REZ.
void Lang_SetBuiltInSystem(std::string (*resourceFile)());

// Opens language `number` of LANGUAGE.DAT; 0 and numbers beyond the file mean the default language.
// On failure no language is open.
[[nodiscard]] bool Lang_Open(const Board& board, int number);

// Closes the caller's language. The system texts stay.
void Lang_Close();

// Closes both.
void Lang_InitUnit();

// The record of the open language with its directories mapped; all empty while none is open.
const LanguageRec& Lang_Record();

void Lang_MapPaths(const Board& board, LanguageRec& language);

std::string Lang_SysText(TextId id);

// A text of the caller's language, filled from an argument list as Log_InsertArgs reads it.
std::string Lang_Text(TextId id, std::string_view arguments = "");

// The same with one value for each "%S". Prefer this form: a value may hold anything.
std::string Lang_Text(TextId id, std::initializer_list<std::string_view> values);

// Logs a system text with `detail` behind it.
void Lang_LogSysText(TextId id, std::string_view detail, int level, LogCategory category);

// Logs a text of the caller's language.
void Lang_LogText(TextId id, std::string_view arguments, int level, LogCategory category);
void Lang_LogText(TextId id, std::initializer_list<std::string_view> values, int level, LogCategory category);

}  // namespace vlm
