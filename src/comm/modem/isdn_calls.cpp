#include "comm/modem/isdn_calls.h"

#include <string>

#include "comm/modem/line_port.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/text_file.h"
#include "foundation/lang/lang.h"
#include "foundation/records/board.h"
#include "foundation/records/db_file.h"
#include "foundation/records/isdn_ext_rec.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

constexpr auto kTextCallFrom = TextId{37209};
constexpr auto kTextRuleApplies = TextId{37212};
constexpr auto kTextTakingCall = TextId{37215};
constexpr auto kTextDenied = TextId{37218};
constexpr auto kTextNotAllowed = TextId{37221};

constexpr int kSeriesSeconds = 15;
constexpr int kConnectSeconds = 60;
constexpr int kResultWaitTicks = 5;
constexpr int kAfterCallMs = 2000;
constexpr std::size_t kMaxNumber = 80;

bool AppliesNow(const IsdnExtRec& rule) {
    if (!rule.timeLimited) return true;
    if (!Date_InDayMask(Date_Now(), rule.dayMask)) return false;
    const Seconds now = Date_NowTimeOfDay();
    const bool overMidnight = rule.timeTo < rule.timeFrom;
    return overMidnight ? now >= rule.timeFrom || now <= rule.timeTo : now >= rule.timeFrom && now <= rule.timeTo;
}

bool ListHolds(std::string_view list, int number) { return list == "-1" || Str_Contains(list, Str_LongToText(number)); }

bool AdmitsCaller(const IsdnExtRec& rule, std::string_view number) {
    std::optional<TextId> refusal;
    if (!rule.allowFile.empty() && !Isdn_NumberInFile(rule.allowFile, number)) {
        refusal = kTextNotAllowed;
    } else if (!rule.denyFile.empty() && Isdn_NumberInFile(rule.denyFile, number)) {
        refusal = kTextDenied;
    }
    if (refusal) Log_Write(Lang_SysText(*refusal), 0, LogCategory::Mailer);
    return !refusal;
}

bool AwaitConnect(HayesModem& modem) {
    TimerRec limit;
    Timer_StartSeconds(limit, kConnectSeconds);
    do {
        MTask_ReleaseSlice();
        modem.WaitResult(kResultWaitTicks);
    } while (Async_Status() != PortStatus::Connect && Async_Status() != PortStatus::Aborted && !Timer_Expired(limit));
    return Async_Status() == PortStatus::Connect;
}

void TakeCall(LinePort& line, const IsdnExtRec& rule) {
    Log_Write(Lang_SysText(kTextTakingCall) + Str_LongToText(line.board().port), 0, LogCategory::Mailer);
    line.Answer();
    if (AwaitConnect(line.modem())) {
        line.LogConnect(LogCategory::Mailer);
        Swap_RunCommand(line.board(), &line, CommandLine(rule.command));
    }
    line.HangUp();
    Timer_Delay(kAfterCallMs);
    line.InitModem();
}

}  // namespace

bool IsdnCalls::IsForTheBox(LinePort& line) {
    const std::optional<CapiCallInfo> call = ringingCall_();
    if (!call) return true;
    callsInSeries_ = Timer_Expired(seriesTimer_) ? 1 : callsInSeries_ + 1;
    Timer_StartSeconds(seriesTimer_, kSeriesSeconds);
    Log_Write(Lang_SysText(kTextCallFrom) + call->callerNumber + ", EAZ:" + call->eaz +
                  ", SI:" + Str_LongToText(call->service) + ", AddSI:" + Str_LongToText(call->addService),
              0, LogCategory::Modem);

    const Board& board = line.board();
    const std::int32_t ruleCount = DbFile_RecCount(board, IsdnExtRec::kFile, board.port);
    bool forTheBox = true;
    for (std::int32_t number = 1; number <= ruleCount; ++number) {
        const auto rule = DbFile_Read<IsdnExtRec>(board, number, board.port);
        if (!rule || !rule->active || !AppliesNow(*rule) || !Str_Contains(rule->eazList, {&call->eaz, 1})) continue;
        forTheBox = !rule->reservesEaz;
        if (!ListHolds(rule->serviceList, call->service) || !ListHolds(rule->addServiceList, call->addService))
            continue;
        forTheBox = false;
        if (callsInSeries_ < rule->callsNeeded) continue;
        Log_Write(Lang_SysText(kTextRuleApplies) + rule->name.str(), 0, LogCategory::Modem);
        if (AdmitsCaller(*rule, call->callerNumber)) {
            TakeCall(line, *rule);
            break;
        }
    }
    return forTheBox;
}

bool Isdn_NumberInFile(std::string_view path, std::string_view number) {
    if (number.empty() || !Dos_FileExists(path)) return false;
    TextReader file = OpenTextFile(path);
    while (const std::optional<std::string> line = file.ReadLine()) {
        if (Str_Contains(*line, number.substr(0, kMaxNumber))) return true;
    }
    return false;
}

}  // namespace vlm
