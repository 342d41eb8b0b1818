/*
 * Describes the fields of an area record in one table: for each entry the member, a label, where
 * needed the kind, range or choices of its value, and the number or numbers by which scripts know
 * it. AreaRec::Fields hands out the table, and TariffKind gives the download and upload tariffs
 * the same list of account kinds. The entries stand in titled groups, and a last group without a
 * title holds the fields that have no label. The numbers of the choices are the stored values of
 * the enums in area_rec.h, so the two must change together.
 */
#include "foundation/records/area_rec.h"

#include <utility>

#include "foundation/records/field_table.h"

namespace vlm {
namespace {

// Adds the names of the AccountKind values to a field and returns it, so that the caller can go on
// chaining, as with Script(2047) for downloads and Script(2043) for uploads. The field comes by
// value and is moved through Choices, which lets the result of VLM_FIELD be passed straight in.
// The numbers follow the order of the enum: a stored 2 is UserVolumeCash in either tariff.
Field TariffKind(Field field) {
    return std::move(field).Choices({{0, "NoAccount"},
                                     {1, "GlobalRatioAccount"},
                                     {2, "UserVolumeCash"},
                                     {3, "LocalEntryAccount"},
                                     {4, "LocalRatioAccount"},
                                     {5, "LocalVolumeCash"},
                                     {6, "LocalEntryCash"},
                                     {7, "LocalCUGRatio"}});
}

}  // namespace

// The table is built on the first call and lasts for the rest of the run; later calls return a
// reference to the same one. A new member of AreaRec does not appear in it by itself: it needs an
// entry here as well as its offset in VLM_LAYOUT. The record head, the two reserved blocks and
// activeMark have no entry, so code that goes by this table does not meet them.
const FieldTable& AreaRec::Fields() {
    using Rec = AreaRec;
    // Each script number occurs once, and the numbers follow neither the order here nor that of
    // the record: number has 2003, dir 2063 and drive 2009. An entry can therefore move within the
    // table as long as it takes its number along. The array spareFileFlags has two numbers, one
    // for each element. The choices for type go by the value of AreaType, whatever their wording:
    // 3, "Text-VLM", is ZConnect, and 4, "Text-QBBS", is Hudson. The four access levels share the
    // range from 0 to kLowestLevel.
    static const FieldTable table{
        {"Area",
         {
             VLM_FIELD(name, "Name").Script(2001),
             VLM_FIELD(number, "Number").Script(2003),
             VLM_FIELD(title, "Title").Script(2005),
             VLM_FIELD(type, "Storage")
                 .Choices({{0, "SubMenu"},
                           {1, "Bin-VLM", "BIN-VLM BINARY"},
                           {2, "Bin-FILES.BBS"},
                           {3, "Text-VLM", "TEXT TEXT-VLM"},
                           {4, "Text-QBBS", "TEXT-QBBS QBBS"},
                           {5, "Text-Squish"},
                           {6, "Text-Jam"},
                           {7, "Text-Fido"},
                           {8, "Bin-RAFB"}})
                 .Script(2008),
             VLM_FIELD(dir, "Directory").As(FieldKind::Path).Script(2063),
             VLM_FIELD(drive, "Drive").Script(2009),
             VLM_FIELD(baseNumber, "Base or board number").Script(2013),
             VLM_FIELD(description, "Description").Script(2010),
             VLM_FIELD(maxMessageSize, "Largest message").Script(2026),
             VLM_FIELD(akaNumber, "Own Fido address").Script(2068),
             VLM_FIELD(listedByNumber, "Listed by number").Script(2004),
             VLM_FIELD(listedByName, "Listed by name").Script(2007),
         }},
        {"Rights",
         {
             VLM_FIELD(writeLevel, "Write level").Range(0, kLowestLevel).Script(2016),
             VLM_FIELD(readLevel, "Read level").Range(0, kLowestLevel).Script(2017),
             VLM_FIELD(seeLevel, "Level to see the area").Range(0, kLowestLevel).Script(2018),
             VLM_FIELD(extraLevel, "Level of the extra write right").Range(0, kLowestLevel).Script(2019),
             VLM_FIELD(masks, "Flags needed").As(FieldKind::Mask).NamedBy(DbFileId::AreaFlags).Script(2022),
             VLM_FIELD(ownAccount, "Closed group with its own account").Script(2069),
             VLM_FIELD(visibility, "Visible").Choices({{0, "Ever"}, {1, "Never"}, {2, "Access"}}).Script(2020),
             VLM_FIELD(needsRealName, "Real names only").Script(2027),
             VLM_FIELD(ownEntriesReadable, "Authors may read their hidden entries").Script(2054),
             VLM_FIELD(accountArea, "Account of area number").Script(2062),
             VLM_FIELD(minAge, "Lowest age").Range(0, 150).Script(2055),
             VLM_FIELD(password, "Password").As(FieldKind::Password).Script(2023),
             VLM_FIELD(firstOwner, "Owner").Script(2038),
             VLM_FIELD(secondOwner, "Second owner").Script(2039),
         }},
        {"Expiry",
         {
             VLM_FIELD(maxEntries, "Most entries").Script(2050),
             VLM_FIELD(maxAgeDays, "Days to keep").Script(2051),
             VLM_FIELD(dropBeyondMax, "Entries dropped beyond the most").Script(2053),
             VLM_FIELD(minEntries, "Fewest entries").Script(2052),
             VLM_FIELD(neverExpire, "Never expire").Script(2036),
             VLM_FIELD(overflowArea, "Expired entries go to area number").Script(2074),
             VLM_FIELD(maxDaysUnused, "Days since the last download").Script(2075),
             VLM_FIELD(maxFileAgeDays, "Age of files in days").Script(2076),
         }},
        {"CD-ROM",
         {
             VLM_FIELD(onCdRom, "Lies on a CD-ROM").Script(2070),
             VLM_FIELD(cdNumber, "Volume number").Script(2086),
             VLM_FIELD(cdActive, "Volume is available").Script(2087),
             VLM_FIELD(cdExempt, "Never switched").Script(2088),
         }},
        {"Net",
         {
             VLM_FIELD(systemsMayAdd, "Systems may order it").Script(2034),
             VLM_FIELD(systemsMayRemove, "Systems may cancel it").Script(2035),
             VLM_FIELD(neverHeld, "Never held").Script(2071),
             VLM_FIELD(passThrough, "Pass-through").Script(2033),
             VLM_FIELD(requestsAllowed, "File requests allowed").Script(2061),
         }},
        {"Files",
         {
             VLM_FIELD(inFileLists, "Binary entries in file lists").Script(2032),
             VLM_FIELD(uploadArea, "Uploads go to area number").Script(2025),
             VLM_FIELD(runCheck, "Run CHECK.BAT on uploads").Script(2028),
             VLM_FIELD(runBanner, "Run BANNER.BAT on uploads").Script(2030),
             VLM_FIELD(runVirusScan, "Run VIRUS.BAT on uploads").Script(2031),
             VLM_FIELD(noTimeCharge, "Downloads take no time").Script(2078),
             VLM_FIELD(filesInNews, "New files count as news").Script(2079),
             VLM_FIELD(unlisted, "Left out of file lists").Script(2060),
             VLM_FIELD(dupeCheck, "Dupe check").Choices({{0, "NoCheck"}, {1, "Global"}, {2, "Local"}}).Script(2049),
         }},
        {"Download tariff",
         {
             TariffKind(VLM_FIELD(download.kind, "Account")).Script(2047),
             VLM_FIELD(download.negate, "Reverse the sign").Script(2044),
             VLM_FIELD(download.units, "Units per item").Script(2045),
             VLM_FIELD(download.amount, "Amount").Script(2046),
             VLM_FIELD(download.rate, "Rate").As(FieldKind::Money).Script(2082),
         }},
        {"Upload tariff",
         {
             TariffKind(VLM_FIELD(upload.kind, "Account")).Script(2043),
             VLM_FIELD(upload.negate, "Reverse the sign").Script(2040),
             VLM_FIELD(upload.units, "Units per item").Script(2041),
             VLM_FIELD(upload.amount, "Amount").Script(2042),
             VLM_FIELD(upload.rate, "Rate").As(FieldKind::Money).Script(2083),
         }},
        {"",
         {
             VLM_FIELD(forwardRow, "").Script(2015),
             VLM_FIELD(newsColumn, "").Script(2084),
             VLM_FIELD(created, "").As(FieldKind::Time).Script(2011),
             VLM_FIELD(changed, "").As(FieldKind::Time).Script(2012),
             VLM_FIELD(spareNumber, "").Script(2056),
             VLM_FIELD(dirCounter, "").Script(2014),
             VLM_FIELD(secondVisibility, "").Choices({{0, "Ever"}, {1, "Never"}, {2, "Access"}}).Script(2021),
             VLM_FIELD(spareNetFlag, "").Script(2072),
             VLM_FIELD(spareExpiryFlag, "").Script(2037),
             VLM_FIELD(spareArea, "").Script(2073),
             VLM_FIELD(spareExpiryNumber, "").Script(2057),
             VLM_FIELD(spareFileNumber, "").Script(2077),
             VLM_FIELD(sparePassword, "").Script(2024),
             VLM_FIELD(spareFileFlags, "").Scripts({2080, 2081}),
             VLM_FIELD(spareTariffNumber, "").Script(2048),
             VLM_FIELD(spareTariffFlag, "").Script(2085),
         }},
    };
    return table;
}

}  // namespace vlm
