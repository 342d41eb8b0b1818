/*
 * Gathers entries in one temporary text, packs it with an archiver the caller picks and sends the
 * archive by a protocol he picks. News_Export fills the text area by area through CollectNews,
 * while Export_Marked takes one selection. Both need a settled form and a successful
 * ExportText::Open before Add, and end with Send, which hands the file to News_PackAndSend. The
 * result is false when nothing was collected, or when a choice, the packing or the transfer fails.
 */
#include <optional>
#include <string>

#include "areas/archiver.h"
#include "areas/factory.h"
#include "boardui/common/choice_lists.h"
#include "boardui/context.h"
#include "boardui/entries/walks.h"
#include "boardui/news/news.h"
#include "boardui/news/news_areas.h"
#include "comm/modem/line_port.h"
#include "comm/modem/transfer.h"
#include "comm/terminal/choice_menu.h"
#include "comm/terminal/input_error.h"
#include "comm/terminal/terminal.h"
#include "foundation/io/cached_file.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/port_status.h"
#include "foundation/lang/lang.h"
#include "foundation/records/mark_list.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"

namespace vlm {
namespace {

constexpr auto kTextExportingMarks = TextId{24910};
constexpr auto kTextExportingNews = TextId{24915};
constexpr auto kTextNewsTitle = TextId{25058};
constexpr auto kTextAreaReport = TextId{25059};
constexpr auto kTextMarkRefused = TextId{24568};
constexpr auto kTextSendTitle = TextId{24740};

constexpr int kFirstReportRow = 3;
constexpr int kChoiceRow = 3;
constexpr MarkLimits kNewsMarkLimits{.volume = 16777215, .count = 65280};

// Nothing after Esc.
std::optional<ExportForm> SettleForm(Terminal& terminal, ExportForm form, TextId defaultItem, int row) {
    // A form that the command has already settled passes without a question.
    if (form != ExportForm::Ask) return form;
    const KeyCode answer = Choice_Ask(
        terminal,
        {.title = TextId{22261}, .items = {TextId{22262}, TextId{22263}}, .defaultItem = defaultItem, .row = row});
    if (answer == kKeyEsc) return std::nullopt;
    return answer == kKeyFirstChoice ? ExportForm::Templates : ExportForm::Raw;
}

// The text that the entries are collected in. It does not outlast this object.
class ExportText {
public:
    ExportText(UiContext& ui, ExportForm form) : ui_(ui), form_(form), name_(ui.TempFile("DOWNTEXT.TXT")) {}
    ExportText(const ExportText&) = delete;
    ExportText& operator=(const ExportText&) = delete;
    // This also covers the early ends, such as a missing template. The file is closed first and
    // then deleted; after a Send that got as far as packing, News_PackAndSend has already removed
    // it.
    ~ExportText() {
        output_.C_Close();
        Dos_Del(name_);
    }

    // Both templates must exist even for the raw form. The output is opened last, so a missing
    // template leaves no new file behind.
    [[nodiscard]] bool Open() {
        return OpenTemplate(messageTemplate_, "MSGEXPO.ASC") && OpenTemplate(fileTemplate_, "FILEEXPO.ASC") &&
               output_.Open(name_, {.cacheSize = 8192, .truncate = true});
    }

    // The first walk that exports something clears empty_, and nothing sets it again, so one
    // fruitful area is enough for Send.
    void Add(MarkList& marks, int row) {
        const ExportOptions options{&messageTemplate_, &fileTemplate_, form_ == ExportForm::Raw};
        if (Walk_Export(ui_, marks, WalkChecks::Files, output_, options, row)) empty_ = false;
    }

    [[nodiscard]] bool empty() const { return empty_; }
    // The text must be closed before the packer opens it by name, and a failed close stops the
    // sending.
    [[nodiscard]] bool Send() { return !empty_ && output_.C_Close() && News_PackAndSend(ui_, name_, true); }

private:
    bool OpenTemplate(CachedFile& file, std::string_view name) const {
        const std::string path = ui_.board.portData.textDir.str().append(name);
        return Dos_FileExists(path) && file.Open(path, {.cacheSize = 1024, .readOnly = true, .acceptBareLf = true});
    }

    UiContext& ui_;
    ExportForm form_;
    std::string name_;
    CachedFile messageTemplate_;
    CachedFile fileTemplate_;
    CachedFile output_;
    bool empty_ = true;
};

// Gives the row of the next report.
int ReportArea(Terminal& terminal, const AreaRec& area, std::int32_t entries, int row) {
    terminal.UseColors(ColorRole::Normal);
    // With 24 caller rows the reports fill rows 3 to 22; the next one clears them and starts again
    // at row 3.
    if (row >= terminal.callerRows() - 1) {
        terminal.ClearLines(kFirstReportRow, row);
        row = kFirstReportRow;
    }
    terminal.WriteMsgAt(1, row, kTextAreaReport, area.name.str() + " " + Str_LongToText(entries));
    return row + 1;
}

// Each area is marked, exported and cleared before the next is looked up, so the list holds the
// marks of one area at a time. The loop also ends when the caller is no longer online.
void CollectNews(UiContext& ui, const NewsAreas& areas, std::optional<NewsArea> news, ExportText& text) {
    MarkList marks(ui.TempFile("NEWSMARK.TMP"), kNewsMarkLimits);
    int row = kFirstReportRow;
    for (; news && ui.terminal.Online(); news = areas.Neighbour(news->area, true)) {
        // With 10 old entries and a count of 12, two are reported and 11 to 12 are marked. A count
        // of 10 or less skips the area.
        const std::int32_t count = Base_EntryCount(ui.databases, news->area);
        if (count <= news->oldEntries) continue;
        row = ReportArea(ui.terminal, news->area, count - news->oldEntries, row);

        const std::int32_t area = Area_Number(news->area);
        MarkValues values;
        values.mode = MarkMode::Unpriced;
        // A refusal ends the collecting, but the text of earlier areas stays and News_Export still
        // sends it.
        if (!marks.MarkRange(area, news->oldEntries + 1, count, values)) return Inp_SetErrorMsg(kTextMarkRefused);
        marks.Select({.area = area, .mode = SelectionMode::AreaMarks});
        text.Add(marks, ui.terminal.callerRows());
        marks.Clear();
    }
    // Areas with news may still export nothing, and the caller then gets the same error as after
    // an empty search.
    if (text.empty()) NewsAreas::ReportNothingNew();
}

void ShowSendScreen(Terminal& terminal) {
    terminal.ClearScreen();
    terminal.ShowTimeLine(Lang_Text(kTextSendTitle));
}

bool PackAndSend(UiContext& ui, std::string_view fileName) {
    const std::string directory = ui.board.portData.downloadDir.str();
    ShowSendScreen(ui.terminal);
    // The directories are emptied before the packing, because the archive itself goes into the
    // download directory.
    Dos_ClearDir(directory, false);
    Dos_ClearDir(ui.board.portData.uploadDir, false);

    const auto packer = Choose_Packer(ui.terminal, kChoiceRow);
    if (!packer) return false;
    PackerJob job;
    job.packer = *packer;
    job.source = fileName;
    // The present time in hex is the base name. From 32 bits it has at most eight digits, which
    // fits a DOS file name.
    job.destination =
        directory + Str_HexLong(static_cast<std::uint32_t>(Date_Now())) + "." + Packer_GetExtension(ui.board, *packer);
    if (!Packer_Run(ui.board, &ui.terminal.line(), job)) return false;

    ShowSendScreen(ui.terminal);
    const auto protocol = Choose_Protocol(ui.terminal, {}, kChoiceRow);
    return protocol &&
           Xfer_Run(ui.terminal.line(), *protocol, XferKind::Send, ProtocolFile::Port, job.destination, directory);
}

}  // namespace

// With deleteFile the file goes whether or not it was sent, so a second attempt needs a new one.
bool News_PackAndSend(UiContext& ui, std::string_view fileName, bool deleteFile) {
    const bool sent = PackAndSend(ui, fileName);
    if (deleteFile) Dos_Del(fileName);
    return sent;
}

bool News_Export(UiContext& ui, AreaFilter filter, ExportForm form, int row) {
    PortStat_SetActivityMsg(ui.board, kTextExportingNews);
    const NewsAreas areas(ui, filter);
    const auto first = areas.First(row);
    // The form is asked for only once something new has been found.
    const auto chosen = first ? SettleForm(ui.terminal, form, TextId{26410}, row) : std::nullopt;
    if (!chosen) return false;
    ExportText text(ui, *chosen);
    if (!text.Open()) return false;

    ui.terminal.ClearScreen();
    ui.terminal.ShowTimeLine(Lang_Text(kTextNewsTitle));
    CollectNews(ui, areas, first, text);
    return text.Send();
}

bool Export_Marked(UiContext& ui, MarkList& marks, ExportForm form, int row) {
    PortStat_SetActivityMsg(ui.board, kTextExportingMarks);
    const auto chosen = SettleForm(ui.terminal, form, TextId{26426}, row);
    if (!chosen) return false;
    ExportText text(ui, *chosen);
    if (!text.Open()) return false;
    text.Add(marks, row);
    return text.Send();
}

}  // namespace vlm
