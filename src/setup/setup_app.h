// The setup program's screen: what it shows, and which command leads where.
#pragma once

#include <functional>
#include <map>
#include <optional>

#include "foundation/io/screen_saver.h"
#include "setup/backdrop.h"
#include "setup/data/record_store.h"
#include "setup/options.h"
#include "setup/remote_screen.h"
#include "setup/ui/application.h"

namespace vlm {

struct TableCommands;

class SetupApp : public ui::Application {
public:
    // In installation mode the board is still empty. With a port, which must outlive the application, the
    // screen is mirrored to it.
    SetupApp(Board& board, SetupOptions options, AsyncPort* line = nullptr);

    // The password, the language if none is chosen yet, and then the sysop's commands until he quits.
    void RunSession();

protected:
    ui::Event GetEvent() override;
    bool HandleEvent(const ui::Event& event) override;
    void Idle() override;
    bool InputEnded() const override { return !remote_ && Application::InputEnded(); }
    bool ScreenCovered() const override { return blanker_.running(); }
    void DrawBackdrop(const ui::Canvas& canvas) const override;

private:
    using Actions = std::map<ui::CommandCode, std::function<void()>>;

    // The frame.
    void SetVideoMode(int mode);
    void UpdateRemote();
    void WatchForIdleness(ui::Event& event);
    int HelpContext() const;
    void ShowHelp(int context);
    void RestoreDesktopWhenDue();
    [[nodiscard]] bool CheckPassword();

    // The commands.
    Actions MakeActions();
    void AddStoreActions(Actions& actions);
    void AddTableActions(Actions& actions);
    void Dispatch(ui::CommandCode command);
    int PortOf(const TableCommands& table) const;
    void SetEditPort(int port);
    void ChoosePort();
    void ChooseLanguage();
    void NewBox();
    void NewPort();
    void SetUpPortAndModem();
    void OpenList(StoreId id);
    void OpenEditor(const std::string& path);
    void ShowClipboard();
    void ShowAbout();
    void RunShell();

    Board& board_;
    SetupOptions options_;
    PatternBackground background_;
    HeapView heapView_;
    ScreenSaver blanker_;
    std::optional<RemoteScreen> remote_;
    Actions actions_;
    int videoMode_;
    int editPort_ = 0;
    int choosePort_ = 0;  // 0: none was chosen
    int windowCount_ = 0;
    int eventsBeforeRestore_;
    bool newBox_ = false;
    bool helpBusy_ = false;
    bool helpFailed_ = false;  // the help then stays off
    bool refreshDone_ = true;
    platform::Millis lastRefresh_;
};

}  // namespace vlm
