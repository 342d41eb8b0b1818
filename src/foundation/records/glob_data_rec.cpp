/*
 * Describes the board's global record as data: groups of entries that pair a member with a label
 * and, where needed, a range, a kind, a list of choices or script numbers. The table describes the
 * type and holds no record's values, so one table serves any GlobDataRec. The groups follow
 * topics, not the order of storage, which the struct and its offsets fix. The reserved tail and
 * the members of newUser other than colors have no entry. A member added to the struct stays out
 * of the description until it gets an entry here as well.
 */
#include "foundation/records/glob_data_rec.h"

#include "foundation/records/field_table.h"

namespace vlm {

// Needs no record, since it is static; Rec names the type whose members the entries refer to. The
// table is a function-local static, so the first call builds it and later calls get the same
// object. If several threads make the first call at once, the language lets one build the table
// while the others wait. The caller does not own the result and must not delete it. The reference
// holds until static objects are destroyed at exit, so destructors that run after that must not
// use it.
const FieldTable& GlobDataRec::Fields() {
    using Rec = GlobDataRec;
    // The chained calls add what a member's type cannot tell. The screen saver's upper limit of
    // 1440 minutes is 24 * 60, a whole day, and markCountLimit stops at 65535 though its field is
    // 32 bits wide. The choices 0, 1 and 2 must stay in step with ShareMode. An array takes as
    // many script numbers as it has elements: spareNumbers has four, listed as 5014, 5013, 5011,
    // 5012, so sorting the list would change the description. No script number occurs twice in the
    // table, and a new entry must keep it so.
    static const FieldTable table{
        {"Board",
         {
             VLM_FIELD(boxName, "Box name").Script(5002),
             VLM_FIELD(domains, "Mail domains").Script(5004),
             VLM_FIELD(fidoOrigin, "Fido origin line").Script(5003),
             VLM_FIELD(location, "Location").Script(5006),
             VLM_FIELD(sysopName, "Sysop's real name").Script(5007),
             VLM_FIELD(sysopAlias, "Sysop's user name").Script(5018),
             VLM_FIELD(phonePrefix, "Telephone prefix").Script(5008),
             VLM_FIELD(screenSaverMinutes, "Screen saver after minutes").Range(0, 1440).Script(5038),
             VLM_FIELD(defaultLanguage, "Default language").NamedBy(DbFileId::Language).Range(0, 255).Script(5010),
             VLM_FIELD(shareMode, "File sharing").Choices({{0, "No"}, {1, "Ms"}, {2, "Novell"}}).Script(5009),
             VLM_FIELD(summerTime, "Summer time").Script(5030),
             VLM_FIELD(timeZone, "Time zone").Range(-12, 14).Script(5029),
             VLM_FIELD(setupPassword, "Setup password").As(FieldKind::Password).Script(5019),
             VLM_FIELD(consolePassword, "Console password").As(FieldKind::Password).Script(5020),
             VLM_FIELD(netmailArea, "Fido net-mail area").Script(5099),
             VLM_FIELD(newUser.colors, "Default colours").As(FieldKind::Bytes).Script(5044),
             VLM_FIELD(localConsoleOnly, "Local console only").AnyByteSets().Script(5106),
         }},
        {"Log-in",
         {
             VLM_FIELD(admitApplicants, "Applicants may log in").Script(5028),
             VLM_FIELD(checkGuestName, "Guests may not use a member's name").Script(5056),
             VLM_FIELD(splitRealName, "Split real names in drop files").Script(5057),
             VLM_FIELD(hideSysopsInStats, "Leave sysops out of statistics").Script(5062),
             VLM_FIELD(refuseSecondLogin, "One port per user").Script(5087),
             VLM_FIELD(maxPasswordTries, "Password tries").Range(0, 99).Script(5060),
             VLM_FIELD(minPasswordLength, "Shortest password").Range(0, 20).Script(5061),
             VLM_FIELD(loginTimeout, "Idle seconds at log-in").Script(5059),
             VLM_FIELD(remoteTimeout, "Idle seconds on the line").Script(5058),
             VLM_FIELD(localTimeout, "Idle seconds at the console").Script(5098),
             VLM_FIELD(guestName, "Guest name").Script(5104),
         }},
        {"Logs",
         {
             VLM_FIELD(mailerLogLevel, "Mailer log level").Script(5031),
             VLM_FIELD(spoolLogLevel, "Utility and packer log level").Script(5032),
             VLM_FIELD(boxLogLevel, "Box log level").Script(5033),
             VLM_FIELD(mailerLogPerPort, "Mailer log per port").Script(5034),
             VLM_FIELD(spoolLogPerPort, "Utility and packer log per port").Script(5035),
             VLM_FIELD(boxLogPerPort, "Box log per port").Script(5036),
         }},
        {"Chat",
         {
             VLM_FIELD(callerMayEndChat, "Caller may end a chat").Script(5048),
             VLM_FIELD(askPageReason, "Ask for the reason of a page").Script(5051),
             VLM_FIELD(maxPages, "Pages per call").Script(5091),
             VLM_FIELD(chatStart, "Paging from").As(FieldKind::TimeOfDay).ShowIndex().ScriptAsNumber().Script(5049),
             VLM_FIELD(chatEnd, "Paging until").As(FieldKind::TimeOfDay).ShowIndex().ScriptAsNumber().Script(5050),
         }},
        {"Files",
         {
             VLM_FIELD(dupeIgnoresExtension, "Dupe check ignores extensions").Script(5046),
             VLM_FIELD(bookWithoutLog, "Book downloads without a log").Script(5047),
             VLM_FIELD(storeFileCrc, "Store the CRC of files").Script(5092),
             VLM_FIELD(refundUploadTime, "Give upload time back").Script(5094),
             VLM_FIELD(markVolumeLimit, "Most marked volume").Script(5022),
             VLM_FIELD(markCountLimit, "Most marked entries").Range(0, 65535).Script(5023),
             VLM_FIELD(downloadStart, "Downloads from")
                 .As(FieldKind::TimeOfDay)
                 .ShowIndex()
                 .ScriptAsNumber()
                 .Script(5101),
             VLM_FIELD(downloadEnd, "Downloads until")
                 .As(FieldKind::TimeOfDay)
                 .ShowIndex()
                 .ScriptAsNumber()
                 .Script(5102),
             VLM_FIELD(skipFileIdDiz, "Do not show FILE_ID.DIZ").Script(5107),
         }},
        {"Calls",
         {
             VLM_FIELD(totalCalls, "Calls in total").Script(5024),
             VLM_FIELD(callsToday, "Calls today").Script(5025),
         }},
        {"Areas",
         {
             VLM_FIELD(areaPathLength, "Longest area directory").Range(0, 80).Script(5103),
             VLM_FIELD(hidePassThrough, "Hide pass-through areas").Script(5105),
         }},
        {"",
         {
             VLM_FIELD(spareName, "").Script(5001),
             VLM_FIELD(spareAddress, "").Script(5005),
             VLM_FIELD(spareNumbers, "").Scripts({5014, 5013, 5011, 5012}),
             VLM_FIELD(spareApplicantFlag, "").Script(5026),
             VLM_FIELD(spareApplicantNumber, "").Script(5027),
             VLM_FIELD(spareLogLevels, "").Scripts({5070, 5071, 5081, 5082}),
             VLM_FIELD(spareLogFlags, "").Scripts({5072, 5073}),
             VLM_FIELD(crunchLogPerPort, "").Script(5083),
             VLM_FIELD(dovozuLogPerPort, "").Script(5084),
             VLM_FIELD(spareLogOptions, "").Scripts({5074, 5075, 5076, 5077, 5078, 5079, 5080}),
             VLM_FIELD(spareLogNumber, "").Script(5037),
             VLM_FIELD(spareStatFlags, "").Scripts({5063, 5086}),
             VLM_FIELD(spareLoginFlags, "").Scripts({5088, 5089, 5090}),
             VLM_FIELD(spareFileFlag, "").Script(5045),
             VLM_FIELD(spareUploadFlag, "").Script(5093),
             VLM_FIELD(spareLimits, "").Scripts({5095, 5052, 5096, 5097}),
             VLM_FIELD(spareCounter, "").Script(5100),
             VLM_FIELD(clearedAtLogoff, "").Script(5039),
             VLM_FIELD(lastCallSpeed, "").Script(5040),
             VLM_FIELD(lastCallTime, "").As(FieldKind::Time).Script(5041),
             VLM_FIELD(lastCaller, "").Script(5042),
             VLM_FIELD(lastCallSeconds, "").Script(5043),
             VLM_FIELD(spareDownloadFlag, "").Script(5054),
             VLM_FIELD(spareDownloadText, "").Script(5055),
             VLM_FIELD(notice, "").AnyByteSets(),
         }},
    };
    // Hands out the shared table itself, not a copy. This is sound only because the table is
    // static; a reference to an ordinary local would dangle.
    return table;
}

}  // namespace vlm
