/*
 * Declares each profile setting as a constexpr key that holds its section, name and default, so a
 * caller reads a setting with one Read call and the default sits beside the name. Sections are
 * spelled "MAIN", "Main", "READER" or "Reader" interchangeably; the store folds names to upper
 * case, so each spelling lands in one section. A TextKey yields its default only when the key is
 * absent, while an IntKey or BoolKey also falls back when the stored text does not parse. The keys
 * are grouped by the part of the workstation that reads them.
 */
#pragma once
// The keys of the workstation profile, the INI text the server sends with a
// successful log-in, with their sections and defaults. Read them with
// Read(profile, key) (station/ini_key.h); a few keys need more than their default
// and have functions of their own in station/workstation_profile.h.

#include "station/ini_key.h"

namespace talum::profile {

// General behaviour.
inline constexpr BoolKey kStartBlockSocket{"MAIN", "StartBlockSocket", true};
// A BoolKey accepts an integer (non-zero is true) or true/false, yes/no, on/off; any other text,
// such as "Y", leaves the default, here false.
inline constexpr BoolKey kBlockSocket{"MAIN", "BlockSocket", false};
// An IntKey holding text that is not a decimal number, such as "3s", reads as its default 3.
inline constexpr IntKey kShowWaitingInSecond{"MAIN", "SHOW_WAITING_IN_SECOND", 3};
inline constexpr IntKey kClientTimeLive{"MAIN", "CLIENT_TIME_LIVE", 15};  // minutes
// Normalise before use: NormaliseWorkFolder (station/work_folder.h).
inline constexpr TextKey kWorkdir{"Main", "Workdir", "c:\\talumwrk\\"};
// A TextKey present with an empty value reads as empty, not as "talumr.hlp", so an empty HLPFILE
// line clears the name.
inline constexpr TextKey kHlpFile{"Main", "HLPFILE", "talumr.hlp"};
// Read passes integers through without bounds, so a zero or negative value in the profile reaches
// the caller as it stands.
inline constexpr IntKey kDictionSence{"MAIN", "DictionSence", 300};  // ms
inline constexpr IntKey kDisplaySence{"MAIN", "DisplaySence", 500};  // ms
inline constexpr BoolKey kLinkInNewWindow{"Main", "LINKINNEWWINDOW", true};
inline constexpr BoolKey kPrToy{"MAIN", "PRTOY", true};
inline constexpr BoolKey kKeyService{"MAIN", "KEYSERVICE", true};
// MaxBriefPortion lives in section Display, so the same key written under [Main] is not found and
// 3 holds.
inline constexpr IntKey kMaxBriefPortion{"Display", "MaxBriefPortion", 3};
inline constexpr IntKey kMaxMarked{"Display", "MaxMarked", 100};
inline constexpr IntKey kMaxTerms{"Main", "MAXTERMS", 20};
// DictionPortion is in Main, unlike MaxBriefPortion in Display; each is found only in its own
// section.
inline constexpr IntKey kDictionPortion{"Main", "DictionPortion", 3};
// With no DefaultDB key, Read returns an empty string, the same as a key present and empty, so
// Read cannot tell the two apart.
inline constexpr TextKey kDefaultDb{"Main", "DefaultDB", ""};
// Text values come back converted from the code page to UTF-8; the defaults are UTF-8 already and
// are returned unchanged.
inline constexpr TextKey kBriefPft{"Main", "BriefPft", "BRIEF"};
inline constexpr TextKey kLinksPft{"Main", "LinksPft", "LINKS"};
inline constexpr TextKey kPftMnu{"Main", "PFTMNU", "format.mnu"};
inline constexpr TextKey kPftOpt{"Main", "PFTOPT", "pft.opt"};
inline constexpr TextKey kSortMnu{"Main", "SORTMNU", "sort.mnu"};
// Only section and key names fold case; the mixed-case default "relation.MNU" is returned exactly
// as written.
inline constexpr TextKey kRelationMnu{"Main", "RelationMnu", "relation.MNU"};
inline constexpr TextKey kSearchIni{"Main", "SEARCHINI", ""};
inline constexpr TextKey kWsFdt{"Main", "WSFDT", "DEFAULT"};
inline constexpr IntKey kDefFieldNumb{"Main", "DefFieldNumb", 10};
inline constexpr TextKey kDbnNameCat{"Main", "DBNNAMECAT", "dbnam3.mnu"};
inline constexpr TextKey kAcTabName{"Main", "ACTabName", "talumacw"};
// The start fetch and the profile-query window read the same key with
// different defaults.
inline constexpr TextKey kIriMnu{"Main", "IriMnu", "IRI.MNU"};
// Both keys name IriMnu in Main, so when the profile sets it both read the same text; only an
// absent key shows the defaults "IRI.MNU" and "iri.mnu".
inline constexpr TextKey kIriMnuQueries{"Main", "IriMnu", "iri.mnu"};
inline constexpr TextKey kHelpDbn{"Main", "HelpDBN", "HELP"};
inline constexpr IntKey kTagFullText{"Main", "TagFullText", 951};
inline constexpr IntKey kTagInternalResource{"Main", "TagInternalResource", 953};
inline constexpr BoolKey kFullTextAble{"MAIN", "FULLTEXTABLE", true};
inline constexpr IntKey kBarcodeHeight{"Main", "BARCODEHEIGHT", 40};  // pixels
inline constexpr IntKey kBarcodeType{"MAIN", "BARCODETYPE", 3};       // Code 39
inline constexpr IntKey kTagVid{"Main", "TagVid", 920};
inline constexpr TextKey kSerVid{"Main", "SerVid", "J"};
inline constexpr TextKey kAnalVid1{"Main", "AnalVid1", "ASP"};
inline constexpr TextKey kAnalVid2{"Main", "AnalVid2", "AUNTD"};
// The third analytic kind is AnalVid2 again: it differs from the second only
// when the key is absent.
inline constexpr TextKey kAnalVid3{"Main", "AnalVid2", "NJP"};
inline constexpr TextKey kInfoForReaderPft{"Main", "InfoForReaderPft", "FREEKZ1"};
inline constexpr BoolKey kStrongRequest{"MAIN", "STRONGREQUEST", false};
inline constexpr TextKey kOtkazMnu{"MAIN", "OTKAZMNU", "otkaz.mnu"};
inline constexpr TextKey kRetroLandWss{"Main", "RETROLANDWSS", "200r.wss"};
inline constexpr TextKey kRetroLandFlc{"Main", "RETROLANDFLC", "!200r"};
inline constexpr TextKey kRetroLandPft{"Main", "RETROLANDPFT", ""};
// Use ReplacementChar (station/workstation_profile.h).
inline constexpr TextKey kZaboyChar{"Main", "ZABOYCHAR", "?"};
inline constexpr IntKey kTezSelectLevel{"MAIN", "TezSelectLevel", 0};
inline constexpr BoolKey kSearchHint{"Main", "SearchHint", true};

// Window and function switches.
inline constexpr BoolKey kMinimizeable{"Main", "Minimizeable", true};
// Most switches in this group default to true, so the profile turns a function off only by stating
// 0, false, no or off; an unrecognised value keeps it on.
inline constexpr BoolKey kCloseable{"Main", "Closeable", true};
inline constexpr BoolKey kExportable{"Main", "Exportable", true};
inline constexpr BoolKey kPrintable{"Main", "Printable", true};
inline constexpr BoolKey kPrintPar{"MAIN", "PrintPar", true};
inline constexpr BoolKey kPaperable{"Main", "Paperable", true};
inline constexpr BoolKey kRetroLandAble{"Main", "RetroLandAble", true};
inline constexpr BoolKey kRecomendAble{"Main", "RecomendAble", true};
// RECOMENDPFT is a TextKey among the switches and returns "RECOMEND" when absent.
inline constexpr TextKey kRecomendPft{"Main", "RECOMENDPFT", "RECOMEND"};
inline constexpr BoolKey kPrRelation{"Main", "PRRELATION", false};
inline constexpr BoolKey kAutoDebil{"MAIN", "AutoDebil", false};
inline constexpr BoolKey kFloatDebil{"MAIN", "FloatDebil", true};
inline constexpr BoolKey kUniversalReader{"MAIN", "UniversalReader", false};
// A word such as "never" is not a number and reads as 15, not as 0.
inline constexpr IntKey kRegistrTimer{"MAIN", "REGISTRTIMER", 15};  // minutes, 0 = never

// Rubricator.
// Use RubricGroupPrefix (station/workstation_profile.h).
inline constexpr TextKey kPrefRubGroup{"Rubricator", "PREFRUBGROUP", "G="};
// The Rubricator keys sit in their own section; MaxRubGroup written under [Main] is not seen, and
// 100 holds.
inline constexpr IntKey kMaxRubGroup{"Rubricator", "MaxRubGroup", 100};
inline constexpr IntKey kRubLevelLength{"Rubricator", "RubLevelLength", 3};
inline constexpr IntKey kRubTagCode{"Rubricator", "RubTagCode", 3};
inline constexpr IntKey kRubTagText{"Rubricator", "RubTagText", 2};
inline constexpr IntKey kRubTagLook{"Rubricator", "RubTagLook", 20};
inline constexpr IntKey kRubLevelWidth{"Rubricator", "RubLevelWidth", 14};
// RubPref ("R=") and PREFRUBGROUP ("G=") are separate keys, and only PREFRUBGROUP has a helper of
// its own.
inline constexpr TextKey kRubPref{"Rubricator", "RubPref", "R="};

// Reader database and registration.
inline constexpr TextKey kRdrDbn{"Reader", "RdrDBN", "RDR"};
// RdrPrefReader here and RQSTPREFREADERUNSERVED under Request share the default "RI=" but are
// separate keys; setting one leaves the other at "RI=".
inline constexpr TextKey kRdrPrefReader{"Reader", "RdrPrefReader", "RI="};
inline constexpr IntKey kMaxRegistration{"Reader", "MaxRegistration", 2};
inline constexpr IntKey kMaxBooks{"Reader", "MaxBooks", 0};
inline constexpr IntKey kMaxDolgBooks{"Reader", "MaxDolgBooks", 0};
inline constexpr IntKey kMaxRequests{"Reader", "MaxRequests", 0};
inline constexpr IntKey kReaderAccess{"Reader", "ReaderAccess", 1};
inline constexpr IntKey kRdrTagRequest{"Reader", "RDRTAGREQUEST", 40};
inline constexpr IntKey kRdrTagRights{"Reader", "RDRTAGRIGHTS", 29};
inline constexpr BoolKey kPasswordChar{"Reader", "PasswordChar", false};
// The RDRDELIM keys default to the single letters A to H, one per key; they are read as text, so a
// longer value comes back whole.
inline constexpr TextKey kRdrDelimShifr{"Reader", "RDRDELIMSHIFR", "A"};
inline constexpr TextKey kRdrDelimInv{"Reader", "RDRDELIMINV", "B"};
inline constexpr TextKey kRdrDelimBrief{"Reader", "RDRDELIMBRIEF", "C"};
inline constexpr TextKey kRdrDelimTime1{"Reader", "RDRDELIMTIME1", "D"};
inline constexpr TextKey kRdrDelimReturnDate0{"Reader", "RDRDELIMRETURNDATE0", "E"};
inline constexpr TextKey kRdrDelimReturnDate1{"Reader", "RDRDELIMRETURNDATE1", "F"};
inline constexpr TextKey kRdrDelimDbName{"Reader", "RDRDELIMDBNAME", "G"};
inline constexpr TextKey kRdrDelimBar{"Reader", "RDRDELIMBAR", "H"};
inline constexpr BoolKey kPrintRequest{"Reader", "PRINTREQUEST", false};
inline constexpr BoolKey kPrintRequestCheck{"Reader", "PRINTREQUESTCHECK", false};
inline constexpr TextKey kPrintRqstFormat{"Reader", "PRINTRQSTFORMAT", "ORDER"};
// Written "READER" here and "Reader" above; both fold to the same section.
inline constexpr TextKey kMrgMnu{"READER", "MRGMNU", "KV.MNU"};

// Orders.
inline constexpr TextKey kRqstDbn{"Request", "RqstDBN", "RQST"};
inline constexpr IntKey kRqstTagReader{"Request", "RQSTTAGREADER", 30};
inline constexpr IntKey kRqstTagRdrBrief{"Request", "RQSTTAGRDRBRIEF", 31};
inline constexpr IntKey kRqstTagTime1{"Request", "RQSTTAGTIME1", 41};
inline constexpr IntKey kRqstTagBrief{"Request", "RQSTTAGBRIEF", 201};
inline constexpr IntKey kRqstTagShifr{"Request", "RQSTTAGSHIFR", 903};
// RQSTTAGIMAGE and RQSTDELIMIMAGE are read from section Main, not Request, so values placed under
// [Request] are not found.
inline constexpr IntKey kRqstTagImage{"Main", "RQSTTAGIMAGE", 952};
inline constexpr TextKey kRqstDelimImage{"Main", "RQSTDELIMIMAGE", "B"};
inline constexpr IntKey kRqstTagTime0{"Request", "RQSTTAGTIME0", 40};
inline constexpr IntKey kRqstTagDbn{"Request", "RQSTTAGDBN", 1};
inline constexpr IntKey kRqstTagDop{"Request", "RQSTTAGDOP", 100};
inline constexpr IntKey kRqstTagEkz{"Request", "RQSTTAGEKZ", 910};
inline constexpr IntKey kRqstTagNote{"Request", "RQSTTAGNOTE", 101};
inline constexpr IntKey kRqstTagMrg{"Request", "RQSTTAGMRG", 102};
inline constexpr IntKey kRqstTagReservDate{"Request", "RQSTTAGRESERVDATE", 43};
inline constexpr IntKey kRqstTagRetroLand{"Request", "RQSTTAGRETROLAND", 200};
inline constexpr IntKey kRqstTagOtkaz{"Request", "RQSTTAGOTKAZ", 44};
// RQSTDELIMINV shares the default "B" with RDRDELIMINV, but they are read from different sections
// and can differ.
inline constexpr TextKey kRqstDelimInv{"Request", "RQSTDELIMINV", "B"};
inline constexpr TextKey kRqstDelimBar{"Request", "RQSTDELIMBAR", "H"};
inline constexpr TextKey kRqstDelimStore{"Request", "RQSTDELIMSTORE", "D"};
// The five RQSTPREF defaults all end in "=", like the other prefix keys: "RI=", "RB=", "RS=",
// "RO=", "RR=".
inline constexpr TextKey kRqstPrefReaderUnserved{"Request", "RQSTPREFREADERUNSERVED", "RI="};
inline constexpr TextKey kRqstPrefReaderReserv{"Request", "RQSTPREFREADERRESERV", "RB="};
inline constexpr TextKey kRqstPrefReaderServed{"Request", "RQSTPREFREADERSERVED", "RS="};
inline constexpr TextKey kRqstPrefReaderOtkaz{"Request", "RQSTPREFREADEROTKAZ", "RO="};
inline constexpr TextKey kRqstPrefIdent{"Request", "RQSTPREFIDENT", "RR="};
inline constexpr TextKey kRqstDelimEkzNumb{"Request", "RQSTDELIMEKZNUMB", "Z"};
inline constexpr IntKey kRqstTagFreeEkz{"Request", "RQSTTAGFREEEKZ", 950};
// RQSTALL defaults to text equal to its own key name.
inline constexpr TextKey kRqstAll{"Request", "RQSTALL", "RQSTALL"};
// RqstPft defaults to the order database's name: use RequestFormatName
// (station/workstation_profile.h).

// Export.
inline constexpr TextKey kExportMnu{"MAIN", "EXPORTMNU", "EXPORT.MNU"};
// The field selection tables that make an export a MARC export (IsMarcTable,
// output/fst_table.h).
inline constexpr TextKey kPrMarcFormat{"MAIN", "PRMARCFORMAT", "MARC"};

// Catalogue copy data.
inline constexpr TextKey kDbnPrefShifr{"Main", "DBNPREFSHIFR", "I="};
// DBNTAGEKZ, DBNTAGSHIFR and DBNTAGIMAGE default to 910, 903 and 952, the same as their RQSTTAG
// counterparts, but each is read under its own name, so a profile may set them apart.
inline constexpr IntKey kDbnTagEkz{"Main", "DBNTAGEKZ", 910};
inline constexpr IntKey kDbnTagShifr{"Main", "DBNTAGSHIFR", 903};
inline constexpr IntKey kDbnTagImage{"Main", "DBNTAGIMAGE", 952};
inline constexpr TextKey kDbnDelimImage{"Main", "DBNDELIMIMAGE", "B"};
inline constexpr TextKey kDbnDelimStatus{"Main", "DBNDELIMSTATUS", "A"};
// The WINV delimiters default to the digits "1" and "2", still kept as text.
inline constexpr TextKey kDbnDelimWInv1{"Main", "DBNDELIMWINV1", "1"};
inline constexpr TextKey kDbnDelimWInv2{"Main", "DBNDELIMWINV2", "2"};
inline constexpr IntKey kDbnTagSource{"Main", "DBNTAGSOURCE", 463};
inline constexpr TextKey kDbnDelimSource{"Main", "DBNDELIMSOURCE", "W"};
// DBNFREEEKZ is a TextKey, so its default comes back as the string "0" and is not parsed as a
// number.
inline constexpr TextKey kDbnFreeEkz{"Main", "DBNFREEEKZ", "0"};
inline constexpr TextKey kDbnWInvEkz{"Main", "DBNWINVEKZ", "U"};

}  // namespace talum::profile
