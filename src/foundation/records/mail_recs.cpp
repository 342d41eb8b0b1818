/*
 * Describes six records of the mail settings, from routing and the mailer to message ids and price
 * lists, as tables of labelled fields. The functions share no state: each builds its own static
 * table on its first call and returns the same one from then on. An entry adds a range, a kind or
 * a link to another file where the stored type alone says too little. The reserved blocks have no
 * entries, so their bytes do not show up in these descriptions.
 */
#include "foundation/records/mail_recs.h"

#include "foundation/records/field_table.h"

namespace vlm {

const FieldTable& NetSortRec::Fields() {
    using Rec = NetSortRec;
    // Five fields out of a record of 1491 bytes; the rest is reserved. The domain table is a
    // number from 0 to 127, while queueFile has room for just 12 characters, enough for a name of
    // the 8.3 form but not for a full path.
    static const FieldTable table{
        {"Routing",
         {
             VLM_FIELD(acceptUnknownDomains, "Accept unlisted domains"),
             VLM_FIELD(domainTable, "Domain table").Range(0, 127),
             VLM_FIELD(requestDirsFile, "List of request directories").As(FieldKind::Path),
             VLM_FIELD(wholeAddressFirst, "Look up whole addresses first"),
             VLM_FIELD(queueFile, "Netcall queue file").As(FieldKind::Path),
         }},
    };
    return table;
}

const FieldTable& MailerRec::Fields() {
    using Rec = MailerRec;
    // Two entries carry the label "Lowest speed": minSpeed under "Callers" and requestMinSpeed
    // under "File requests". They are separate members, and only the group tells a reader of the
    // labels which is which. unlistedTemplate stores a record number, and NamedBy links it to the
    // file of templates. lastDailyReset is of kind Time, not TimeOfDay as the calling hours are,
    // because it holds the midnight of a particular day.
    static const FieldTable table{
        {"Callers",
         {
             VLM_FIELD(callStart, "Calls from").As(FieldKind::TimeOfDay),
             VLM_FIELD(callEnd, "Calls until").As(FieldKind::TimeOfDay),
             VLM_FIELD(acceptCallers, "Accept callers"),
             VLM_FIELD(modemInitMinutes, "Reset the modem after minutes"),
             VLM_FIELD(minSpeed, "Lowest speed"),
             VLM_FIELD(tooSlowFile, "File for slow callers").As(FieldKind::Path),
             VLM_FIELD(refusedFile, "File for refused callers").As(FieldKind::Path),
             VLM_FIELD(tooSlowLine, "Line for slow callers"),
             VLM_FIELD(refusedLine, "Line for refused callers"),
         }},
        {"Netcalls",
         {
             VLM_FIELD(phone, "Own telephone number"),
             VLM_FIELD(firstEmsiFlags, "EMSI flags"),
             VLM_FIELD(secondEmsiFlags, "Overriding EMSI flags"),
             VLM_FIELD(acceptUnlisted, "Accept unlisted systems"),
             VLM_FIELD(maxBufferSize, "Largest buffer or bundle"),
             VLM_FIELD(emsiOn, "Answer EMSI"),
             VLM_FIELD(fidoAddress, "Own Fido address"),
             VLM_FIELD(unlistedTemplate, "Template for unlisted systems").NamedBy(DbFileId::SystemTemplate),
         }},
        {"File requests",
         {
             VLM_FIELD(requestMaxKb, "Most kilobytes"),
             VLM_FIELD(requestMaxMinutes, "Most minutes"),
             VLM_FIELD(requestMaxFiles, "Most files"),
             VLM_FIELD(requestMinSpeed, "Lowest speed"),
             VLM_FIELD(requestNamesFile, "List of fixed names").As(FieldKind::Path),
             VLM_FIELD(requestsOn, "Answer requests"),
             VLM_FIELD(requestsRestricted, "Only for permitted systems"),
         }},
        {"",
         {
             VLM_FIELD(lastDailyReset, "").As(FieldKind::Time),
         }},
    };
    // Callers get the one shared table, which no port owns: it describes the type, while the
    // values differ from one MAILER file to the next.
    return table;
}

const FieldTable& DomainConfigRec::Fields() {
    using Rec = DomainConfigRec;
    // hashSize counts units of 1024 buckets, so its range of 1 to 2048 means 1024 to 2097152
    // buckets; a value of 16 stands for 16384. Both hashSize and parts start at 1, which rules out
    // zero for a table size or a number of parts. The two costs are whole numbers in storage, and
    // the kind Money marks them as amounts.
    static const FieldTable table{
        {"Database",
         {
             VLM_FIELD(bufferSize, "Work buffer in bytes").Range(40, 65535),
             VLM_FIELD(hashSize, "Hash size").Range(1, 2048),
             VLM_FIELD(parts, "Parts").Range(1, 4),
         }},
        {"Unlisted domains",
         {
             VLM_FIELD(baseCost, "Cost per message").As(FieldKind::Money),
             VLM_FIELD(costPerKb, "Cost per kilobyte").As(FieldKind::Money),
             VLM_FIELD(sizeLimit, "Largest message"),
         }},
    };
    return table;
}

const FieldTable& MsgIdRec::Fields() {
    using Rec = MsgIdRec;
    static const FieldTable table{
        {"Message ids",
         {
             VLM_FIELD(text, "Setting for the spooler"),
         }},
    };
    return table;
}

const FieldTable& ExtCallRec::Fields() {
    using Rec = ExtCallRec;
    // There are two separate signs of success, an exit code and a file, and checkExitCode is
    // labelled as the switch to the first. The exit code is a full 32-bit field without a range
    // here.
    static const FieldTable table{
        {"External call",
         {
             VLM_FIELD(name, "Name"),
             VLM_FIELD(command, "Command").As(FieldKind::Path),
             VLM_FIELD(memory, "Memory"),
             VLM_FIELD(successExitCode, "Exit code of success"),
             VLM_FIELD(successFile, "File that shows success").As(FieldKind::Path),
             VLM_FIELD(checkExitCode, "Judge by the exit code"),
         }},
    };
    return table;
}

const FieldTable& SysCostRec::Fields() {
    using Rec = SysCostRec;
    // The rates are split by what they are charged on, kilobytes or calls, so a new rate belongs
    // in the group that matches its unit. extraRates is an array of two amounts under one entry,
    // which is why its label is in the singular. All fields but title and name are of kind Money;
    // without it an amount would be described as a plain number.
    static const FieldTable table{
        {"Price list",
         {
             VLM_FIELD(title, "Title"),
             VLM_FIELD(name, "Name in the cost log"),
         }},
        {"Per kilobyte",
         {
             VLM_FIELD(normalReceived, "News received").As(FieldKind::Money),
             VLM_FIELD(normalSent, "News sent").As(FieldKind::Money),
             VLM_FIELD(privateReceived, "Private mail received").As(FieldKind::Money),
             VLM_FIELD(privateSent, "Private mail sent").As(FieldKind::Money),
             VLM_FIELD(expressReceived, "Express mail received").As(FieldKind::Money),
             VLM_FIELD(expressSent, "Express mail sent").As(FieldKind::Money),
             VLM_FIELD(directReceived, "Direct mail received").As(FieldKind::Money),
             VLM_FIELD(directSent, "Direct mail sent").As(FieldKind::Money),
             VLM_FIELD(filesSent, "Files sent").As(FieldKind::Money),
         }},
        {"Per call",
         {
             VLM_FIELD(minuteReceiving, "Minute of receiving").As(FieldKind::Money),
             VLM_FIELD(minuteSending, "Minute of sending").As(FieldKind::Money),
             VLM_FIELD(minuteOther, "Other minute").As(FieldKind::Money),
             VLM_FIELD(perCall, "Call").As(FieldKind::Money),
             VLM_FIELD(extraRates, "Further rate").As(FieldKind::Money),
             VLM_FIELD(minimum, "Least total").As(FieldKind::Money),
         }},
    };
    return table;
}

}  // namespace vlm
