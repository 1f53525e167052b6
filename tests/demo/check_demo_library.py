#!/usr/bin/env python3
"""Checks a demo library built by data/demo/tools/build_demo.sh.

usage: check_demo_library.py OUTDIR TODAY
Prints one line per failure and exits with 1 when there is any.
"""

import datetime
import os
import re
import sys

# Every key of the workstation profile, by section (compared without regard to case).
PROFILE_KEYS = {
    "MAIN": """StartBlockSocket BlockSocket SHOW_WAITING_IN_SECOND CLIENT_TIME_LIVE Workdir HLPFILE
        DictionSence DisplaySence LINKINNEWWINDOW PRTOY KEYSERVICE MAXTERMS DictionPortion
        DefaultDB BriefPft LinksPft PFTMNU PFTOPT SORTMNU RelationMnu SEARCHINI WSFDT
        DefFieldNumb DBNNAMECAT ACTabName IriMnu HelpDBN TagFullText TagInternalResource TagVid
        SerVid AnalVid1 AnalVid2 InfoForReaderPft RETROLANDWSS RETROLANDFLC RETROLANDPFT
        ZABOYCHAR TezSelectLevel SearchHint Minimizeable Closeable Exportable Printable
        PrintPar Paperable RetroLandAble RecomendAble PRRELATION AutoDebil FloatDebil
        UniversalReader REGISTRTIMER RQSTTAGIMAGE RQSTDELIMIMAGE DBNPREFSHIFR DBNTAGEKZ
        DBNTAGSHIFR DBNTAGIMAGE DBNDELIMIMAGE DBNDELIMSTATUS DBNDELIMWINV1 DBNDELIMWINV2
        DBNTAGSOURCE DBNDELIMSOURCE DBNFREEEKZ DBNWINVEKZ""",
    "DISPLAY": "MaxBriefPortion MaxMarked",
    "RUBRICATOR": """PREFRUBGROUP MaxRubGroup RubLevelLength RubTagCode RubTagText RubTagLook
        RubLevelWidth RubPref""",
    "READER": """RdrDBN RdrPrefReader MaxRegistration MaxBooks MaxDolgBooks MaxRequests
        ReaderAccess RDRTAGREQUEST RDRTAGRIGHTS PasswordChar RDRDELIMSHIFR RDRDELIMINV
        RDRDELIMBRIEF RDRDELIMTIME1 RDRDELIMRETURNDATE0 RDRDELIMRETURNDATE1 RDRDELIMDBNAME
        RDRDELIMBAR PRINTREQUEST PRINTREQUESTCHECK PRINTRQSTFORMAT MRGMNU""",
    "REQUEST": """RqstDBN RQSTTAGREADER RQSTTAGRDRBRIEF RQSTTAGTIME1 RQSTTAGBRIEF RQSTTAGSHIFR
        RQSTTAGTIME0 RQSTTAGDBN RQSTTAGDOP RQSTTAGEKZ RQSTTAGNOTE RQSTTAGMRG RQSTTAGRESERVDATE
        RQSTTAGRETROLAND RQSTTAGOTKAZ RQSTDELIMINV RQSTDELIMBAR RQSTDELIMSTORE
        RQSTPREFREADERUNSERVED RQSTPREFREADERRESERV RQSTPREFREADERSERVED RQSTPREFREADEROTKAZ
        RQSTPREFIDENT RQSTDELIMEKZNUMB RQSTTAGFREEEKZ RQSTALL RqstPft""",
}

# Files whose text is read in the Windows Cyrillic code page: everything the server
# serves or reads except web pages.
WEB_PAGE = re.compile(r"\.html?$", re.IGNORECASE)
PICTURE = re.compile(r"\.(jpg|gif)$", re.IGNORECASE)

failures = []


def fail(message):
    failures.append(message)


def read_cp1251(path):
    with open(path, "rb") as f:
        return f.read().decode("cp1251")


def parse_ini(text):
    values, section = {}, ""
    for line in text.splitlines():
        line = line.strip()
        if not line or line.startswith(";"):
            continue
        if line.startswith("[") and line.endswith("]"):
            section = line[1:-1].strip().upper()
        elif "=" in line:
            key, _, value = line.partition("=")
            values[(section, key.strip().upper())] = value.strip()
    return values


def read_records(path):
    records, fields = [], []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line == "*****":
                records.append(fields)
                fields = []
            elif line:
                match = re.match(r"#(\d+): (.*)$", line)
                if not match:
                    fail(f"{path}: not a field line: {line!r}")
                    continue
                fields.append((int(match.group(1)), match.group(2)))
    if fields:
        fail(f"{path}: the last record has no closing *****")
    return records


def values(record, tag):
    return [v for t, v in record if t == tag]


def subfield(value, code):
    match = re.search(r"\^" + re.escape(code) + r"([^^]*)", value, re.IGNORECASE)
    return match.group(1) if match else ""


def menu_pairs(path):
    """The (code, text) pairs of a menu; fails when it does not end with ***** after
    whole pairs."""
    lines = read_cp1251(path).split("\n")
    if "*****" not in lines:
        fail(f"{path}: menu without the end line *****")
        return []
    body = lines[: lines.index("*****")]
    if len(body) % 2:
        fail(f"{path}: menu of {len(body)} lines before ***** (not pairs)")
    return list(zip(body[0::2], body[1::2]))


def check_code_pages(out):
    for root in ("server", "system", "db"):
        for folder, _, names in os.walk(os.path.join(out, root)):
            for name in names:
                path = os.path.join(folder, name)
                data = open(path, "rb").read()
                if PICTURE.search(name):
                    continue
                if WEB_PAGE.search(name):
                    data.decode("utf-8")
                    continue
                if not any(b >= 0x80 for b in data):
                    continue
                try:
                    data.decode("utf-8")
                    fail(f"{path}: is UTF-8, not Windows-1251")
                except UnicodeDecodeError:
                    pass
                try:
                    data.decode("cp1251")
                except UnicodeDecodeError as error:
                    fail(f"{path}: not valid Windows-1251 ({error})")


def check_menus(out):
    count = 0
    for folder, _, names in os.walk(os.path.join(out, "db")):
        for name in names:
            if name.lower().endswith(".mnu"):
                menu_pairs(os.path.join(folder, name))
                count += 1
    menu_pairs(os.path.join(out, "system", "IRI.MNU"))
    if count < 10:
        fail(f"only {count} menus in db/")


def find(folder, name):
    """A file of a folder, its name compared without regard to case (as talumd does)."""
    for entry in os.listdir(folder):
        if entry.lower() == name.lower():
            return os.path.join(folder, entry)
    return None


def check_profile(out):
    profile = parse_ini(read_cp1251(os.path.join(out, "server", "profiles", "R.ini")))
    for section, keys in PROFILE_KEYS.items():
        for key in keys.split():
            if (section, key.upper()) not in profile:
                fail(f"R.ini: no key {key} in section {section}")
    # The work folder holds what a reader exports: not inside the library, which
    # scripts/demo builds afresh at every start, but a drive path, which the
    # workstation maps under the home folder.
    if not re.match(r"^[A-Za-z]:[\\/]", profile.get(("MAIN", "WORKDIR"), "")):
        fail("R.ini: Workdir is not a drive path; the work folder would be lost with the library")
    # The workstation's help page beside its configuration (HLPFILE with ".html").
    help_page = os.path.splitext(profile[("MAIN", "HLPFILE")])[0] + ".html"
    if not os.path.isfile(os.path.join(out, "workstation", help_page)):
        fail(f"workstation: no help page {help_page}")
    return profile


def check_references(out, profile):
    """Every file the profile and the settings name exists where the workstation looks."""
    db = os.path.join(out, "db")
    system = os.path.join(out, "system")
    databases = [code.lstrip("-").upper() for code, _ in menu_pairs(os.path.join(db, profile[("MAIN", "DBNNAMECAT")]))]
    for name in ("CAT", "NEW", "ATHR", "TEZ"):
        if name not in databases:
            fail(f"database list: {name} missing")
    if find(system, profile[("MAIN", "ACTABNAME")] + ".TAB") is None:
        fail("system: the alphabet table is missing")
    if find(system, profile[("MAIN", "IRIMNU")]) is None:
        fail("system: the saved queries menu is missing")
    rdr = os.path.join(db, profile[("READER", "RDRDBN")])
    rqst = os.path.join(db, profile[("REQUEST", "RQSTDBN")])
    for folder, name in [(rdr, profile[("READER", "MRGMNU")]), (rdr, "BRIEF.pft"),
                         (rdr, profile[("MAIN", "RETROLANDWSS")]),
                         (rdr, profile[("MAIN", "RETROLANDFLC")] + ".pft"),
                         (rdr, profile.get(("MAIN", "RECOMENDPFT"), "RECOMEND") + ".pft"),
                         (rqst, profile[("REQUEST", "RQSTALL")] + ".pft"),
                         (rqst, profile[("REQUEST", "RQSTPFT")] + ".pft"),
                         (rqst, profile[("READER", "PRINTRQSTFORMAT")] + ".pft"),
                         (rqst, profile[("MAIN", "OTKAZMNU")]),
                         (os.path.join(db, profile[("MAIN", "HELPDBN")]), "index.fst")]:
        if find(folder, name) is None:
            fail(f"{folder}: {name} is missing")
    for name in databases + ["RDR", "RQST", "HELP"]:
        folder = os.path.join(db, name)
        if not os.path.isdir(folder):
            fail(f"db/{name}: no folder")
            continue
        check_index_table(os.path.join(folder, "index.fst"))
    for name in databases:
        check_database_files(os.path.join(db, name), name, profile)
        check_site(db, name)


def check_index_table(path):
    if not os.path.exists(path):
        fail(f"{path}: missing")
        return
    for line in read_cp1251(path).split("\n"):
        if not line.strip() or line.startswith("*"):
            continue
        if not re.match(r"\d+ [04] \S", line):
            fail(f"{path}: not an indexing line: {line!r}")


def check_database_files(folder, name, profile):
    main = lambda key: profile[("MAIN", key.upper())]
    settings = find(folder, name + ".ini")
    if settings is None:
        fail(f"{folder}: no settings file {name}.ini")
        return
    ini = parse_ini(read_cp1251(settings))
    for key in ("BriefPft", "ITOGPFT"):
        if find(folder, main(key) + ".pft") is None:
            fail(f"{folder}: format {main(key)} missing")
    formats = menu_pairs(os.path.join(folder, main("PFTMNU")))
    if not formats:
        fail(f"{folder}: no display formats")
    for code, _ in formats:
        if find(folder, code + ".pft") is None:
            fail(f"{folder}: format {code} of the format menu missing")
    for i in range(int(ini.get(("SEARCH", "ITEMNUMB"), "1"))):
        menu = ini.get(("SEARCH", f"ITEMMENU{i}"), "")
        if menu and find(folder, menu) is None:
            fail(f"{folder}: menu {menu} of search kind {i} missing")
        if not ini.get(("SEARCH", f"ITEMPREF{i}")):
            fail(f"{folder}: search kind {i} has no prefix")
    for i in range(int(ini.get(("SEARCH", "SCNTNUMB"), "0"))):
        if find(folder, ini[("SEARCH", f"SCNTFORMAT{i}")] + ".pft") is None:
            fail(f"{folder}: similarity format {i} missing")
    if name != "CAT":
        return
    for key in ("PFTOPT", "SORTMNU", "RelationMnu", "EXPORTMNU"):
        if find(folder, main(key)) is None:
            fail(f"{folder}: {main(key)} missing")
    for key in ("LinksPft", "InfoForReaderPft"):
        if find(folder, main(key) + ".pft") is None:
            fail(f"{folder}: format {main(key)} missing")
    if find(folder, main("WSFDT") + ".WS") is None:
        fail(f"{folder}: worksheet {main('WSFDT')}.WS missing")
    check_sources(folder, ini)
    table = read_cp1251(os.path.join(folder, main("PFTOPT"))).split("\n")
    width = int(table[1])
    for line in table[2:]:
        if not line or line.startswith("*"):
            break
        if find(folder, line[width + 1:].strip() + ".pft") is None:
            fail(f"{folder}: format of {line!r} in the format-selection table missing")
    for spec, _ in menu_pairs(os.path.join(folder, main("SORTMNU"))):
        if find(folder, spec.split(",", 1)[-1] + ".pft") is None:
            fail(f"{folder}: sort format {spec} missing")
    for code, _ in menu_pairs(os.path.join(folder, main("RelationMnu"))):
        if find(folder, code.split(",")[0] + ".pft") is None:
            fail(f"{folder}: relation format {code} missing")
    for code, _ in menu_pairs(os.path.join(folder, main("EXPORTMNU"))):
        if find(folder, code + ".fst") is None:
            fail(f"{folder}: export table {code} missing")
    for code, file_name in menu_pairs(os.path.join(folder, "jzmnth.mnu")):
        if find(folder, file_name) is None:
            fail(f"{folder}: alphabet {file_name} of language {code} missing")
    worksheet = read_cp1251(find(folder, main("WSFDT") + ".WS")).split("\n")
    size = int(profile[("MAIN", "DEFFIELDNUMB")])
    pages = int(worksheet[0])
    fields = worksheet[2 * pages + 1:]
    for start in range(0, len(fields) - size + 1, size):
        block = fields[start:start + size]
        if block[4] == "5" and find(folder, block[5]) is None:
            fail(f"{folder}: subfield worksheet {block[5]} of field {block[0]} missing")


def check_sources(folder, ini):
    """The sources of the multi-source search: an authority file's folder, indexing table
    and format file; a tree file on the system path or in the catalogue's folder."""
    db = os.path.dirname(folder)
    system = os.path.join(os.path.dirname(db), "system")
    for i in range(int(ini.get(("SEARCH", "INTNUMB"), "0"))):
        kind = ini.get(("SEARCH", f"INTTYPE{i}"), "0")
        data = ini.get(("SEARCH", f"INTADDATA{i}"), "")
        if kind == "0":
            database, _, rest = data.partition(",")
            formats = rest.split(",", 2)[-1]
            source = os.path.join(db, database)
            if not os.path.exists(os.path.join(source, "index.fst")):
                fail(f"{folder}: source {i}: authority file {database} has no indexing table")
            elif formats.startswith("@") and find(source, formats[1:] + ".pft") is None:
                fail(f"{folder}: source {i}: format {formats} missing")
        elif kind == "3":
            name, _, place = data.partition("\\")
            where = system if "SYS" in place.split("\\")[0].upper() else folder
            if find(where, name) is None:
                fail(f"{folder}: source {i}: tree file {name} missing")


# A navigator link that names a database: "TALUM:" command, path code, database, rest.
SITE_LINK = re.compile(r"TALUM:(\d+),(\d*),([A-Za-z0-9_-]+)(?:,([^?\"'|]*))?")


def check_site(db, name):
    """A database is searched either through its search sites or through its
    multi-source sources, never both. The pages and formats of a site's database
    name databases that exist, and the pages they open exist there."""
    folder = os.path.join(db, name)
    ini = parse_ini(read_cp1251(find(folder, name + ".ini")))
    sites = int(ini.get(("SEARCH", "WNNUMB"), "0"))
    if not sites:
        return
    if int(ini.get(("SEARCH", "INTNUMB"), "0")):
        fail(f"{folder}: both search sites and multi-source sources")
    texts = [ini.get(("SEARCH", f"WNLINK{i}"), "") for i in range(sites)]
    for entry in os.listdir(folder):
        path = os.path.join(folder, entry)
        if WEB_PAGE.search(entry):
            texts.append(open(path, encoding="utf-8").read())
        elif entry.upper().startswith("NAV") and entry.lower().endswith(".pft"):
            texts.append(read_cp1251(path))
    for text in texts:
        for command, code, database, rest in SITE_LINK.findall(text):
            target = os.path.join(db, database)
            if not os.path.isdir(target):
                fail(f"{folder}: a site link names the database {database}, which does not exist")
            elif command == "3" and code == "10" and find(target, rest) is None:
                fail(f"{folder}: a site link opens {database}/{rest}, which does not exist")


def check_new_acquisitions(out):
    """NEW holds books of the catalogue, the same records under their own MFNs."""
    catalogue = {tuple(r) for r in read_records(os.path.join(out, "import", "CAT.txt"))}
    records = read_records(os.path.join(out, "import", "NEW.txt"))
    if not 100 <= len(records) <= 1000:
        fail(f"NEW.txt: {len(records)} records, not some hundreds")
    for number, record in enumerate(records, 1):
        if values(record, 920) != ["PAZK"] or tuple(record) not in catalogue:
            fail(f"NEW.txt record {number}: not a book of the catalogue")


def check_catalogue(out):
    records = read_records(os.path.join(out, "import", "CAT.txt"))
    if len(records) < 3000:
        fail(f"CAT.txt: {len(records)} records, fewer than 3000")
    kinds = {}
    inventory = set()
    for number, record in enumerate(records, 1):
        titles = values(record, 200)
        if not titles or not subfield(titles[0], "a"):
            fail(f"CAT.txt record {number}: no 200^a")
        kind = values(record, 920)
        if len(kind) != 1:
            fail(f"CAT.txt record {number}: {len(kind)} fields 920")
            continue
        kinds[kind[0]] = kinds.get(kind[0], 0) + 1
        for copy in values(record, 910):
            number_text = subfield(copy, "b")
            if number_text in inventory:
                fail(f"CAT.txt record {number}: inventory number {number_text} used twice")
            inventory.add(number_text)
    for kind in ("PAZK", "SPEC", "J", "NJ", "ASP"):
        if kinds.get(kind, 0) == 0:
            fail(f"CAT.txt: no record of kind {kind}")
    if not any(values(r, 951) for r in records):
        fail("CAT.txt: no full-text links")


def check_readers(out, today):
    readers = read_records(os.path.join(out, "import", "RDR.txt"))
    blocked = [r for r in readers if values(r, 29)]
    overdue = [r for r in readers
               if any(subfield(v, "F").startswith("*") and subfield(v, "E") < today
                      for v in values(r, 40))]
    if len(blocked) != 1:
        fail(f"RDR.txt: {len(blocked)} blocked readers, one expected")
    if len(overdue) != 1:
        fail(f"RDR.txt: {len(overdue)} readers with overdue loans, one expected")
    if any(not values(r, 30) for r in readers):
        fail("RDR.txt: a reader without an identifier")


def check_orders(out, profile):
    """Orders in every state, and one reader at the allowance of unserved orders."""
    orders = read_records(os.path.join(out, "import", "RQST.txt"))
    unserved = {}
    for order in orders:
        if not (values(order, 41) or values(order, 43) or values(order, 44)):
            reader = values(order, 30)[0]
            unserved[reader] = unserved.get(reader, 0) + 1
    allowance = int(profile[("READER", "MAXREQUESTS")])
    if allowance not in unserved.values():
        fail(f"RQST.txt: no reader with {allowance} unserved orders")
    for tag, state in ((41, "served"), (43, "reserved"), (44, "refused")):
        if not any(values(o, tag) for o in orders):
            fail(f"RQST.txt: no {state} order")
    copies = [subfield(v, "a") for r in read_records(os.path.join(out, "import", "CAT.txt")) for v in values(r, 910)]
    for status, state in (("0", "free"), ("1", "lent"), ("9", "reserved")):
        if status not in copies:
            fail(f"CAT.txt: no {state} copy")


def main():
    out, today = sys.argv[1], sys.argv[2]
    datetime.datetime.strptime(today, "%Y%m%d")
    check_code_pages(out)
    check_menus(out)
    profile = check_profile(out)
    check_references(out, profile)
    check_catalogue(out)
    check_new_acquisitions(out)
    check_readers(out, today)
    check_orders(out, profile)
    for message in failures:
        print("FAIL:", message)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
