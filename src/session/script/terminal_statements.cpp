// What a script shows to the caller, and how it reads keys and fields.
#include <cstdint>
#include <string>

#include "comm/terminal/input_error.h"
#include "comm/terminal/terminal.h"
#include "comm/terminal/validators.h"
#include "foundation/lang/lang.h"
#include "foundation/util/timer.h"
#include "session/script/box_script.h"
#include "session/script/errors.h"

namespace vlm {

template <>
struct ScriptArg<MessageKind> {
    static MessageKind Read(ScriptFile& run) {
        const std::string word = Script_ArgWord(run);
        if (word == "INPUT") return MessageKind::Question;
        if (word == "ERROR") return MessageKind::Error;
        if (word == "CLEAR") return MessageKind::Normal;
        if (word != "INFO") Script_FileError(run, script_error::kUnknownKind, word);
        return MessageKind::Info;
    }
};

template <>
struct ScriptArg<LetterCase> {
    static LetterCase Read(ScriptFile& run) { return Script_ArgBool(run) ? LetterCase::Upper : LetterCase::AsTyped; }
};

namespace {

using std::int16_t;
using std::int32_t;
using std::string;
using TextLength = Cut<1, 80>;
using NumberWidth = Cut<1, 9>;

constexpr int32_t kDefaultKeyWait = 300;

// No allowed keys: any key. When the time runs out or the caller is gone, the first allowed key counts as typed.
string WaitForKey(Terminal& terminal, const string& allowed, int32_t seconds) {
    TimerRec timer;
    Timer_StartSeconds(timer, seconds);
    KeyCode key = kKeyNone;
    for (;;) {
        if (terminal.KeyPressed()) {
            key = terminal.ReadKey();
            if (allowed.empty() || allowed.find(static_cast<char>(key)) != string::npos) break;
        } else {
            MTask_ReleaseSlice();
        }
        if (Timer_Expired(timer) || !terminal.Online()) {
            if (!allowed.empty()) key = static_cast<KeyCode>(allowed.front());
            break;
        }
    }
    terminal.TranslateKey(key);
    return string(1, static_cast<char>(key));
}

void AddOutputStatements(BoxStatements& table) {
    table.Add(4000, "ERASESCREEN", [](Terminal& terminal) { terminal.EraseScreen(); });
    table.Add(4010, "CR", [](Terminal& terminal) { terminal.NewLine(true, false); });
    table.Add(4020, "LF", [](Terminal& terminal) { terminal.NewLine(false, true); });
    table.Add(4030, "GOTOXY", [](Terminal& terminal, Byte x, Byte y) { terminal.GotoXY(x, y); });
    table.Add(4040, "WRITE", [](Terminal& terminal, const string& text) { terminal.Write(text); });
    table.Add(4045, "WRITELN", [](Terminal& terminal, const string& text) {
        terminal.Write(text);
        terminal.NewLine();
    });
    table.Add(4050, "WRITENUMBER", [](Terminal& terminal, int32_t number) { terminal.Write(std::to_string(number)); });
    table.Add(4060, "COLOR",
              [](Terminal& terminal, int16_t fore, int16_t back, bool blink) { terminal.SetColor(fore, back, blink); });
    table.Add(4070, "WHEREX", [](Terminal& terminal) { return terminal.WhereX(); });
    table.Add(4080, "WHEREY", [](Terminal& terminal) { return terminal.WhereY(); });
    table.Add(4090, "CLEARSCREEN", [](Terminal& terminal) { terminal.ClearScreen(); });
    table.Add(4100, "CLEARLINES", [](Terminal& terminal, Byte first, Byte last) { terminal.ClearLines(first, last); });
    table.Add(4110, "SHOWFILE",
              [](Terminal& terminal, const string& name, bool wait) { return terminal.ShowFile(name, wait); });
    table.Add(4120, "SAVECURSOR", [](Terminal& terminal) { terminal.SaveCursor(); });
    table.Add(4130, "RESTORECURSOR", [](Terminal& terminal) { terminal.RestoreCursor(); });
    table.Add(4140, "WRITELINEAT",
              [](Terminal& terminal, Byte x, Byte y, const string& text) { terminal.WriteLineAt(x, y, text); });
    table.Add(4145, "WRITEAT",
              [](Terminal& terminal, Byte x, Byte y, const string& text) { terminal.WriteAt(x, y, text); });
    table.Add(4180, "SCROLL", [](Terminal& terminal, Byte top, Byte bottom, bool up) {
        terminal.ScrollArea(top, bottom, up ? ScrollDirection::Up : ScrollDirection::Down);
    });
    table.Add(4190, "CURSORDOWN", [](Terminal& terminal, Byte count) { terminal.CursorDown(count); });
    table.Add(4200, "CURSORUP", [](Terminal& terminal, Byte count) { terminal.CursorUp(count); });
    table.Add(4210, "CURSORRIGHT", [](Terminal& terminal, Byte count) { terminal.CursorRight(count); });
    table.Add(4220, "CURSORLEFT", [](Terminal& terminal, Byte count) { terminal.CursorLeft(count); });
    table.Add(4230, "CLEAREOL", [](Terminal& terminal) { terminal.ClrEol(); });
    table.Add(4240, "BELL", [](Terminal& terminal) { terminal.Bell(); });
    table.Add(4245, "SAVECOLOR", [](Terminal& terminal) { terminal.SaveColor(); });
    table.Add(4250, "RESTORECOLOR", [](Terminal& terminal) { terminal.RestoreColor(); });
    table.Add(4410, "WRITEYESNO", [](Terminal& terminal, bool yes) { terminal.WriteYesNo(yes); });
    table.Add(6020, "LANGTEXT", [](TextId text, const string& arguments) { return Lang_Text(text, arguments); });
}

void AddFixedLineStatements(BoxStatements& table) {
    table.Add(4300, "MESSAGELINE",
              [](Terminal& terminal, const string& text, bool blink) { terminal.ShowMessageLine(text, blink); });
    table.Add(4310, "CLEARMESSAGELINE", [](Terminal& terminal) { terminal.ClearMessageLine(); });
    table.Add(4320, "TIMELINE", [](Terminal& terminal, const string& text) { terminal.ShowTimeLine(text); });
    table.Add(4330, "TIMELINES", [](Terminal& terminal, const string& text, const string& second) {
        terminal.ShowTimeLines(text, second);
    });
    table.Add(4340, "HOTKEYLINE", [](Terminal& terminal) { terminal.ShowHotKeyLine(); });
    table.Add(4345, "USERLINE", [](Terminal& terminal) { terminal.ShowUserLine(); });
    table.Add(4347, "SHOWINPUTLINE", [](Terminal& terminal) { terminal.ShowInputLine(); });
    table.Add(4349, "EDITINPUTLINE", [](Terminal& terminal) { terminal.EditInputLine(); });
    table.Add(4350, "CLEARINPUTLINE", [](Terminal& terminal) { terminal.ClearInputLine(); });
    table.Add(4360, "PROMPT", [](Terminal& terminal, const string& prompt) { terminal.SetPrompt(prompt); });
    table.Add(4370, "UPDATEUSERLINE", [](Terminal& terminal) { terminal.UpdateUserLine(); });
    table.Add(4380, "MESSAGE", [](Terminal& terminal, MessageKind kind, const string& text, Byte row) {
        terminal.ShowMessage(kind, text, row);
    });
    table.Add(4390, "MESSAGETEXT",
              [](Terminal& terminal, MessageKind kind, TextId text, const string& arguments, Byte row) {
                  terminal.ShowMsgNum(kind, text, arguments, row);
              });
    table.Add(4400, "TAKEERROR", Inp_TakeError);
    table.Add(4405, "HASERROR", Inp_HasError);
    table.Add(4407, "SETERROR", [](const string& text) { Inp_SetError(text); });
}

void AddFieldStatements(BoxStatements& table) {
    table.Add(3000, "INPUTMASKED", [](Terminal& terminal, TextLength length, char mask, LetterCase letters) {
        return terminal.InputMasked(length, mask, letters);
    });
    table.Add(3010, "INPUTTEXT",
              [](Terminal& terminal, Byte x, Byte y, TextLength length, const string& preset, LetterCase letters) {
                  return terminal.InputText(x, y, length, preset, letters);
              });
    table.Add(3020, "INPUTNUMBER", [](Terminal& terminal, Byte x, Byte y, NumberWidth width, int32_t start) {
        return terminal.InputNumber(x, y, width, start);
    });
    table.Add(3030, "ASKYES",
              [](Terminal& terminal, Byte x, Byte y) { return terminal.AskChoice3(x, y, Answer::Yes) == Answer::Yes; });
    table.Add(3040, "EDITTEXT",
              [](Terminal& terminal, Byte x, Byte y, TextLength length, string text, LetterCase letters) {
                  terminal.SetLastKey(terminal.EditText(x, y, text, length, letters));
                  return text;
              });
    table.Add(3050, "EDITNUMBER", [](Terminal& terminal, Byte x, Byte y, NumberWidth width, int32_t value) {
        terminal.SetLastKey(terminal.InputLong(x, y, width, value));
        return value;
    });
    table.Add(3060, "CHECKBOX", [](Terminal& terminal, Byte x, Byte y, bool checked) {
        terminal.SetLastKey(terminal.CheckBox(x, y, checked));
        return checked;
    });
    table.Add(3070, "LOADVALIDATOR",
              [](Terminal& terminal, const string& path) { return Inp_LoadValidator(terminal, path); });
    table.Add(3080, "FREEVALIDATOR", Inp_FreeValidator);
    table.Add(3090, "USEVALIDATOR", Inp_UseValidator);
    table.Add(3100, "USEPLAINFILTER", Inp_UsePlainFilter);
}

void AddKeyStatements(BoxStatements& table) {
    table.Add(4260, "GETKEY", [](Terminal& terminal) { terminal.GetKey(); });
    table.Add(6000, "DELAY", [](std::uint16_t milliseconds) { Timer_Delay(milliseconds); });
    table.Add(6010, "PRESSKEY", [](Terminal& terminal, Byte x, Byte y) { terminal.WaitKeyPrompt(x, y); });
    table.Add(6040, "WAITKEY",
              [](Terminal& terminal, const string& allowed) { return WaitForKey(terminal, allowed, kDefaultKeyWait); });
    table.Add(6042, "WAITANYKEY", [](Terminal& terminal) { return WaitForKey(terminal, "", kDefaultKeyWait); });
    table.Add(6045, "WAITKEYFOR", [](Terminal& terminal, const string& allowed, int32_t seconds) {
        return WaitForKey(terminal, allowed, seconds);
    });
    table.Add(6050, "KEYPRESSED", [](Terminal& terminal) { return terminal.KeyPressed(); });
}

}  // namespace

void Script_AddTerminalStatements(BoxStatements& table) {
    AddOutputStatements(table);
    AddFixedLineStatements(table);
    AddFieldStatements(table);
    AddKeyStatements(table);
}

}  // namespace vlm
