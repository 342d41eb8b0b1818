// The forwarding editor's keys and commands. Every change is stored at once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "areaedit/forward_table.h"
#include "areaedit/table_view.h"
#include "foundation/io/screen_saver.h"
#include "foundation/lang/text_id.h"
#include "foundation/records/system_rec.h"
#include "foundation/util/timer.h"

namespace vlm {

class SystemDb;
struct Databases;

class FwdEditor {
public:
    // The areas and the systems must stay open.
    FwdEditor(Databases& databases, ForwardDb& forward, int nameWidth);

    // Until Esc, Alt-X or the end of the input.
    void Run();

private:
    // Where the cursor goes after a cell was changed.
    enum class Advance : std::uint8_t { None, Down, Right };

    void OnCharacter(char typed);
    void OnExtendedKey(std::uint8_t scanCode);
    void OnAltKey(std::uint8_t scanCode);

    void ToggleCell();
    void CycleAdvance();
    void AskAddDel(bool add);
    void AddDelForSpec(const std::string& systemName, const std::string& pattern, bool add);
    TextId AddDelArea(const SystemRec& system, int column, const AreaRec& area, bool add);
    void DeleteArea();
    void DeleteSystem();
    void Hold(bool on);
    void ChangeFormat();
    void JumpToArea();
    void ShowArea();
    void ShowSystem();
    std::optional<SystemRec> AskSystem(TextId prompt);
    void KeepDatabasesOpen();

    AreaDb& areas_;
    SystemDb& systems_;
    ForwardDb& forward_;
    TableView view_;
    ForwardTable table_;
    ScreenSaver saver_;
    TimerRec keepOpenTimer_{};
    bool lostDatabases_ = false;
    Advance advance_ = Advance::None;
    bool checkMode_ = false;  // "+" and "-" respect the systems' rights
};

}  // namespace vlm
