/*
 * Runs a caller's stay in a channel. Chat_RoomSession enters the channel, runs a ChatRoom and
 * leaves again, while ChatRoom alternates between the keyboard and the channel's file. What a
 * member says is posted to the file, and each member's Poll reads the file and draws what is meant
 * for that port. A line that starts with a dot is a command instead; questions, errors and
 * confirmations share the help row.
 */
#include "comm/chat/chat_room.h"

#include <optional>
#include <string>
#include <vector>

#include "comm/chat/channels.h"
#include "comm/chat/chat_common.h"
#include "comm/chat/node_menu.h"
#include "comm/chat/node_message.h"
#include "comm/chat/room_file.h"
#include "comm/chat/room_screen.h"
#include "comm/terminal/input_error.h"
#include "comm/terminal/terminal.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/text_file.h"
#include "foundation/lang/lang.h"
#include "foundation/log/log.h"
#include "foundation/records/user_rec.h"
#include "foundation/util/numbers.h"

namespace vlm {
namespace {

constexpr auto kActivityInChannel = TextId{24927};
constexpr auto kTextTitle = TextId{25100};
constexpr auto kTextHelp = TextId{25101};
constexpr auto kTextAskWhisperPort = TextId{25102};
constexpr auto kTextAskWhisper = TextId{25103};
constexpr auto kTextWhispered = TextId{25104};
constexpr auto kTextNotAMember = TextId{25105};
constexpr auto kTextNoSuchPort = TextId{25106};
constexpr auto kTextYouAreSentOut = TextId{25128};
constexpr auto kTextAskKickPort = TextId{25129};
constexpr auto kTextKicked = TextId{25130};
constexpr auto kTextOwnerOnly = TextId{25131};
constexpr auto kTextInvited = TextId{25132};
constexpr auto kTextHasEntered = TextId{25133};
constexpr auto kTextHasLeft = TextId{25134};
constexpr auto kTextPortsTitle = TextId{25136};

constexpr std::size_t kMaxHelpLines = 16;
constexpr int kHelpMilliseconds = 2000;
constexpr int kSentOutMilliseconds = 3000;

// ".P3,text"
struct RoomCommand {
    explicit RoomCommand(std::string_view typed) : letter(Str_UpCaseChar(typed[1])) {
        const std::string_view arguments = typed.substr(2);
        const std::size_t comma = arguments.find(',');
        // From " 12 , hi" this takes port 12 and then the text "hi"; from "123" it takes the first
        // two digits, 12. Without a comma the text stays empty. A port of 0 makes Invite, Kick and
        // Whisper ask for one.
        port = Str_TextToLong(Str_Trim(Str_Left(Str_Trim(arguments.substr(0, comma)), 2)));
        if (comma != std::string_view::npos) text = Str_Trim(arguments.substr(comma + 1));
    }

    char letter;
    int port = 0;
    std::string text;
};

// The port's number tells two guests apart, so it is the name that gives way.
std::string MemberName(const Terminal& terminal) {
    const std::string port = " #" + std::to_string(terminal.portNumber());
    // On port 12 the suffix takes 4 of the 40 characters, which leaves 36 for the name.
    return Str_Left(terminal.session().user().name, kMaxChatName - static_cast<int>(port.size())) + port;
}

class ChatRoom {
public:
    // The screen is laid out from the bottom up: the help row, the rows of the input, the header,
    // and the history above it.
    ChatRoom(Terminal& terminal, const ChatChannelRec& channel, RoomFile& file)
        : terminal_(terminal),
          channel_(channel),
          file_(file),
          member_(MemberName(terminal)),
          helpRow_(terminal.callerRows()),
          headerRow_(helpRow_ - RoomInput::kRows - 1),
          history_(terminal, headerRow_ - 1),
          input_(terminal, headerRow_ + 1, member_) {}

    void Run() {
        DrawScreen();
        file_.Post({.text = Lang_Text(kTextHasEntered, {member_})});
        Poll();
        while (!quit_ && terminal_.Online()) {
            if (terminal_.KeyPressed()) {
                HandleKey(Chat_ReadKey(terminal_));
            } else {
                // No key is waiting, so other programs get the time that a busy loop would use up.
                MTask_ReleaseSlice();
            }
            Poll();
        }
        // Also reached when the connection is lost, so that the others still see the member go.
        file_.Post({.text = Lang_Text(kTextHasLeft, {member_})});
    }

private:
    void DrawScreen() {
        terminal_.ClearScreen();
        terminal_.ShowTimeLine(Lang_Text(kTextTitle));
        Chat_WriteHeader(terminal_, headerRow_, terminal_.portNumber(), member_);
        if (terminal_.LocalMask()) terminal_.WriteMsgAt(kMaskNoticeColumn, headerRow_, kTextScreenMasked);
        history_.Draw();
        ShowOnHelpRow(kTextHelp);
        input_.Draw();
    }

    void ShowOnHelpRow(TextId text) {
        terminal_.ShowMsgNum(MessageKind::Info, text, "", helpRow_);
        // Remembered so that HandleKey redraws the row after a message only when something else
        // stands there.
        helpRowText_ = text;
    }

    void Poll() {
        while (!quit_) {
            // Takes every line that has arrived since the last call. A message that HandleKey
            // posts is not drawn there, but comes back to its sender this way.
            const auto line = file_.Next();
            if (!line) return;
            const bool forOwnPort = line->port == terminal_.portNumber();
            quit_ = forOwnPort && line->kind == RoomLine::Kind::SendOut;
            // Whispers and orders to leave that name another port are read and dropped: a whisper
            // to port 3 is drawn on port 3, and its sender just sees the confirmation.
            if (quit_ || line->kind == RoomLine::Kind::ToAll || (forOwnPort && line->kind == RoomLine::Kind::Whisper)) {
                history_.ShowLine(*line);
                input_.PlaceCursor();
            }
            // Gives the caller time to read the line before the room ends.
            if (quit_) Timer_Delay(kSentOutMilliseconds);
        }
    }

    void HandleKey(KeyCode key) {
        if (key != kKeyEnter) return input_.Edit(key);

        // Both texts are copied before ClearInput empties the input. What was typed decides
        // whether this is a command; a message is posted from text().
        const std::string typed(input_.typed());
        const std::string line = Str_Trim(input_.text());
        input_.ClearInput();
        if (typed.starts_with('.')) {
            const std::optional<TextId> confirmation = Execute(RoomCommand(typed));
            // A refusal from Execute is shown here, before the confirmation or the help text takes
            // over the same row.
            terminal_.ShowPendingError(helpRow_);
            ShowOnHelpRow(confirmation.value_or(kTextHelp));
        } else {
            if (!Str_Trim(typed).empty()) file_.Post({.text = line});
            if (helpRowText_ != kTextHelp) ShowOnHelpRow(kTextHelp);
        }
        input_.Draw();
    }

    // The commands give the text that confirms them, if there is one.
    std::optional<TextId> Execute(const RoomCommand& command) {
        switch (command.letter) {
            case 'C':
                return Invite(command.port);
            case 'K':
                return Kick(command.port);
            case 'P':
                return Whisper(command.port, command.text);
            case 'O':
                Chat_SendNodeMsg(terminal_, command.port, command.text, helpRow_);
                break;
            case 'I':
                ShowHelpFile();
                break;
            case 'Q':
                // Ends the loop in Run, and Poll reads no further lines once this is set.
                quit_ = true;
                break;
            case 'R':
                DrawScreen();
                break;
            case 'T':
                Chat_ShowChannels(terminal_);
                ReturnAfterKey();
                break;
            case 'U':
                Chat_DrawPortsFrame(terminal_, kTextPortsTitle);
                Chat_ShowPorts(terminal_);
                ReturnAfterKey();
                break;
            default:
                break;
        }
        return std::nullopt;
    }

    std::optional<TextId> Invite(int port) {
        // In an open channel each member may invite, in a private one just the owner.
        if (channel_.isPrivate && !isOwner()) return Refuse(kTextOwnerOnly);
        if (port == 0) port = Chat_AskNumber(terminal_, kTextAskChatPort, helpRow_);
        // Chat_PlaceInvitation has already left the reason as the pending error.
        if (!Chat_PlaceInvitation(terminal_, port, channel_.number)) return std::nullopt;
        return kTextInvited;
    }

    std::optional<TextId> Kick(int port) {
        // An open channel has no owner, so there this right is left to sysops.
        if (!isOwner() && !terminal_.session().user().sysop) return Refuse(kTextOwnerOnly);
        if (port == 0) port = Chat_AskNumber(terminal_, kTextAskKickPort, helpRow_);
        if (const auto refusal = WhyNoMember(port)) return Refuse(*refusal);
        // The kick is just a line in the file: the other port's own Poll reads it and ends the
        // room there.
        if (!file_.Post({RoomLine::Kind::SendOut, port, Lang_Text(kTextYouAreSentOut)})) return std::nullopt;
        return kTextKicked;
    }

    std::optional<TextId> Whisper(int port, std::string text) {
        if (port == 0) port = Chat_AskNumber(terminal_, kTextAskWhisperPort, helpRow_);
        if (const auto refusal = WhyNoMember(port)) return Refuse(*refusal);
        if (text.empty()) {
            text = terminal_.AskTextMsg(kTextAskWhisper, "", "", kTerminalColumns, LetterCase::AsTyped, helpRow_);
        }
        // An empty answer drops the whisper without an error. The sender's name is put in front
        // here.
        if (text.empty() || !file_.Post({RoomLine::Kind::Whisper, port, member_ + ": " + text})) return std::nullopt;
        return kTextWhispered;
    }

    void ShowHelpFile() {
        const std::string name = Lang_Record().helpDir.str() + "ZADOREV.HLP";
        // A missing help file shows nothing. Otherwise up to 16 lines stand in the history for two
        // seconds.
        if (!Dos_FileExists(name)) return;
        TextReader file = OpenTextFile(name);
        std::vector<std::string> page;
        while (page.size() < kMaxHelpLines && !file.Eof()) page.push_back(file.ReadLine().value_or(""));
        history_.ShowPage(page);
        Timer_Delay(kHelpMilliseconds);
    }

    void ReturnAfterKey() {
        terminal_.WaitKeyPrompt(terminal_.columns(), helpRow_);
        DrawScreen();
    }

    [[nodiscard]] bool isOwner() const { return channel_.isPrivate && channel_.ownerPort == terminal_.portNumber(); }

    [[nodiscard]] std::optional<TextId> WhyNoMember(int port) const {
        if (port < 1 || port > PortStat_Count(terminal_.board())) return kTextNoSuchPort;
        const auto status = PortStat_Read(terminal_.board(), port);
        // Chat_EnterChannel puts the number into the port's status, so a caller who is online but
        // in no channel or in another one fails here.
        if (!status || status->channel != channel_.number) return kTextNotAMember;
        return std::nullopt;
    }

    // Gives the empty value itself, so that a command can refuse and return in one statement.
    static std::nullopt_t Refuse(TextId reason) {
        Inp_SetErrorMsg(reason);
        return std::nullopt;
    }

    Terminal& terminal_;
    // A reference, so the record has to outlive the room.
    const ChatChannelRec& channel_;
    RoomFile& file_;
    std::string member_;
    // These rows and member_ have to stay declared before history_ and input_, whose constructors
    // use them: members are initialised in the order of their declaration.
    int helpRow_;
    int headerRow_;
    RoomHistory history_;
    RoomInput input_;
    TextId helpRowText_ = kTextHelp;
    bool quit_ = false;
};

}  // namespace

void Chat_RoomSession(Terminal& terminal, const ChatChannelRec& channel) {
    const Board& board = terminal.board();
    // When this fails, the port has not become a member, so there is nothing to undo.
    if (!Chat_EnterChannel(board, channel)) return Inp_SetErrorMsg(kTextNoSuchChannel);
    if (channel.hidden) {
        // A hidden channel sets no activity, because that text would give away its number and
        // name.
        terminal.SetLocalMask(true);
    } else {
        PortStat_SetActivityMsg(board, kActivityInChannel,
                                std::to_string(channel.number) + " " + Log_Group(channel.name));
    }

    RoomFile file(Chat_RoomFileName(board, channel.number));
    // When the file does not open, the room is skipped but the steps below still run, or the port
    // would stay a member.
    if (file) ChatRoom(terminal, channel, file).Run();

    Chat_LeaveChannel(board, channel.number);
    terminal.SetLocalMask(false);
    PortStat_Change(board, kOwnPort, [](PortStatRec& own) { own.activity = ""; });
}

}  // namespace vlm
