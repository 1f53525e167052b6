#!/usr/bin/env python3
"""Writes the records of the demo library in the text export form.

The catalogue (CAT.txt), its new acquisitions (NEW.txt), the authority file
(ATHR.txt), the reader database (RDR.txt) and the orders the library holds at start
(RQST.txt) are built from the lists in lists/: real Russian authors, their real works,
real publishers, real collected editions, real journals and real first publications in
journals. Editions, shelf codes, inventory numbers, prices, ISBNs and dates are made up
by a seeded random generator, so the same lists always give the same catalogue. Only
the readers' loan dates and the order dates depend on --today, so that the overdue reader stays overdue and
the other readers' loans stay current whenever the library is built.

Text form: one "#tag: value" line per field and a line "*****" after every record,
UTF-8. Standard library only.
"""

import argparse
import datetime
import os
import random
import sys

LISTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lists")
SEED = 20261212
LAST_YEAR = 2022                 # the newest edition the library holds
RECENT_ISSUE_YEARS = (2019, 2020, 2021)  # every issue of current journals
NEW_SINCE = 2018                 # the new acquisitions: books entered from this year on

# --- lists ---------------------------------------------------------------------------


def read_list(name):
    """Yields the fields of the non-comment lines of a list file."""
    with open(os.path.join(LISTS, name), encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            yield number, line.split("|")


def read_records(name):
    """The records of a list file in the text form ("#tag: value", "*****")."""
    records, fields = [], []
    with open(os.path.join(LISTS, name), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line == "*****":
                records.append(fields)
                fields = []
            elif line.startswith("#"):
                tag, value = line[1:].split(": ", 1)
                fields.append((int(tag), value))
    return records


def parse_options(text):
    options = {}
    for item in filter(None, (part.strip() for part in text.split(";"))):
        key, _, value = item.partition("=")
        options.setdefault(key, []).append(value)
    return options


class Author:
    def __init__(self, key, surname, initials, names, years, options):
        self.key = key
        self.surname = surname
        self.initials = initials
        self.names = names
        self.years = years
        self.real = options.get("real", [""])[0]
        self.lat = options.get("lat", [""])[0]
        self.see = [k for v in options.get("see", []) for k in v.split(",") if k]
        self.works = []

    def heading(self):
        """Surname, initials: the form of the author terms."""
        return f"{self.surname}, {self.initials}" if self.initials else self.surname

    def short(self):
        """Initials before the surname: the form of the statement of responsibility."""
        return f"{self.initials} {self.surname}" if self.initials else self.surname


class Work:
    def __init__(self, authors, title, kind, year, options):
        self.authors = authors
        self.title = title
        self.kind = kind
        self.year = int(year)
        self.weight = int(options.get("w", ["3"])[0])
        self.first_edition = int(options.get("from", [year])[0])
        self.subjects = options.get("s", [])
        self.lang = options.get("lang", ["rus"])[0]
        self.flags = {k for k in options if k in ("child", "sf", "det", "lit", "crit", "hist", "mem")}


def load_works():
    authors, works = {}, []
    current = None
    for number, fields in read_list("works.txt"):
        if fields[0].startswith("@"):
            key = fields[0][1:]
            if "+" in key:
                current = [authors[k] for k in key.split("+")]
                continue
            key, surname, initials, names, years = fields[:5]
            key = key[1:] if key.startswith("@") else key
            options = parse_options(fields[5] if len(fields) > 5 else "")
            authors[key] = Author(key, surname, initials, names, years, options)
            current = [authors[key]]
            continue
        if len(fields) < 3:
            sys.exit(f"works.txt:{number}: a work needs a title, a kind and a year")
        options = parse_options(fields[3] if len(fields) > 3 else "")
        work = Work(current, fields[0], fields[1], fields[2], options)
        works.append(work)
        for author in current:
            author.works.append(work)
    return authors, works


class Publisher:
    def __init__(self, name, city, first, last, profiles):
        self.name = name
        self.city = city
        self.first = int(first)
        self.last = int(last)
        self.profiles = set(profiles.split(","))

    def city_in(self, year):
        return city_in(self.city, year)


def city_in(city, year):
    """"Ленинград/Санкт-Петербург" names the city before 1992 and after."""
    if "/" in city:
        before, after = city.split("/")
        return before if year <= 1991 else after
    return city


def load_publishers():
    return [Publisher(*fields[:5]) for _, fields in read_list("publishers.txt")]


# --- classification ------------------------------------------------------------------

POETRY_WORDS = ("стих", "поэм", "баллад", "басни", "поэз", "роман в стихах", "тетраптих",
                "триптих", "книга символов", "лето 1917")
DRAMA_WORDS = ("комеди", "драм", "трагеди", "пьес", "сцены", "картины", "представлени")


def genre(work):
    kind = work.kind.lower()
    if any(w in kind for w in POETRY_WORDS):
        return "poetry"
    if any(w in kind for w in DRAMA_WORDS):
        return "drama"
    return "prose"


def era(year):
    if year < 1800:
        return "18"
    if year < 1900:
        return "19"
    if year < 1992:
        return "20"
    return "21"


GENRE_HEADING = {"poetry": "Русская поэзия", "prose": "Русская проза", "drama": "Русская драматургия"}
ERA_TEXT = {"18": "18 в.", "19": "19 в.", "20": "20 в.", "21": "21 в."}
ERA_RUBRIC = {"18": "01.01", "19": "01.02", "20": "01.03", "21": "01.04"}
GENRE_RUBRIC = {"poetry": ".01", "prose": ".02", "drama": ".03"}
FLAG_HEADING = {"child": "Детская литература", "sf": "Научная фантастика", "det": "Детективы",
                "mem": "Мемуары", "lit": "Литературоведение", "crit": "Литературная критика",
                "hist": "История России"}
FLAG_RUBRIC = {"child": "01.05", "sf": "01.06", "det": "01.07", "lit": "02.01", "crit": "02.02",
               "hist": "04.01"}
KIND_ACCUSATIVE = {"роман": "роман", "повесть": "повесть", "поэма": "поэму", "пьеса": "пьесу",
                   "комедия": "комедию", "драма": "драму", "трагедия": "трагедию",
                   "сказка": "сказку", "рассказ": "рассказ", "рассказы": "рассказы",
                   "стихотворения": "стихотворения", "повести": "повести", "очерки": "очерки",
                   "роман в стихах": "роман в стихах", "басни": "басни", "баллады": "баллады"}


def subjects_of(work):
    """(heading, chronological subdivision) pairs of field 606."""
    result = []
    if not work.flags & {"lit", "crit", "hist"}:
        result.append((GENRE_HEADING[genre(work)], ERA_TEXT[era(work.year)]))
    for flag in ("child", "sf", "det", "mem", "lit", "crit", "hist"):
        if flag in work.flags:
            result.append((FLAG_HEADING[flag], ""))
    result.extend((s, "") for s in work.subjects)
    return result


def rubrics_of(work):
    result = []
    if not work.flags & {"lit", "crit", "hist"}:
        result.append(ERA_RUBRIC[era(work.year)] + GENRE_RUBRIC[genre(work)])
    for flag in ("child", "sf", "det", "lit", "crit", "hist"):
        if flag in work.flags:
            result.append(FLAG_RUBRIC[flag])
    return result


def bbk_of(work):
    if work.lang == "eng":
        return "84(7Сое)6", "84(7)"
    if "hist" in work.flags:
        return "63.3(2)", "63.3"
    if work.flags & {"lit", "crit"}:
        return "83.3(2Рос=Рус)", "83.3Р"
    if work.year < 1917:
        return "84(2Рос=Рус)1", "84Р1"
    return "84(2Рос=Рус)6", "84Р6"


def profiles_of(work):
    """Publisher profiles that may print an edition of the work."""
    if work.lang == "eng":
        return {"eng"}
    wanted = set()
    if work.flags & {"lit", "crit", "hist"}:
        wanted |= {"academic", "lit"}
    if "child" in work.flags:
        wanted.add("child")
    if "sf" in work.flags:
        wanted.add("sf")
    if "det" in work.flags:
        wanted.add("det")
    g = genre(work)
    if g == "poetry":
        wanted.add("poetry")
    if g == "drama":
        wanted.add("drama")
    if work.year < 1917:
        wanted |= {"classic", "school"}
    elif era(work.year) == "20":
        wanted |= {"soviet", "modern"}     # Soviet books are reprinted after 1991 too
    else:
        wanted.add("modern")
    return wanted


# --- the catalogue -------------------------------------------------------------------

TRANSLIT = dict(zip("абвгдеёжзийклмнопрстуфхцчшщъыьэюя",
                    ["a", "b", "v", "g", "d", "e", "e", "zh", "z", "i", "i", "k", "l", "m", "n",
                     "o", "p", "r", "s", "t", "u", "f", "kh", "ts", "ch", "sh", "shch", "\"",
                     "y", "'", "e", "iu", "ia"]))


def transliterate(text):
    out = []
    for ch in text:
        low = ch.lower()
        if low in TRANSLIT:
            t = TRANSLIT[low]
            out.append(t.capitalize() if ch != low else t)
        else:
            out.append(ch)
    return "".join(out)


ISBN_PREFIX = {"Эксмо": "699", "АСТ": "17", "Редакция Елены Шубиной": "17", "Азбука": "352",
               "Азбука-классика": "352", "Вагриус": "264", "Захаров": "8159", "Текст": "7516",
               "Амфора": "367", "Время": "9691", "Дрофа": "358", "Просвещение": "09",
               "Детская литература": "08", "Наука": "02", "Художественная литература": "280",
               "Молодая гвардия": "235", "Терра": "300", "Эллис Лак": "7195",
               "Ладомир": "86218", "Высшая школа": "06", "Лениздат": "289",
               "Penguin Books": "14", "Vintage International": "679"}


def isbn(publisher, year, number):
    """A made-up ISBN with a valid check digit: ISBN-10 before 2007, ISBN-13 after."""
    prefix = ISBN_PREFIX.get(publisher.name)
    if prefix is None or (year < 1993 and "eng" not in publisher.profiles):
        return ""
    group = "0" if "eng" in publisher.profiles else "5"
    title = str(number % 10 ** (8 - len(prefix))).zfill(8 - len(prefix))
    digits = group + prefix + title
    if year < 2007:
        total = sum((10 - i) * int(d) for i, d in enumerate(digits))
        check = (11 - total % 11) % 11
        return f"{group}-{prefix}-{title}-{'X' if check == 10 else check}"
    digits13 = "978" + digits
    total = sum(int(d) * (3 if i % 2 else 1) for i, d in enumerate(digits13))
    return f"978-{group}-{prefix}-{title}-{(10 - total % 10) % 10}"


def price(rng, year):
    """A price in the money of the year: kopecks in 1961-1991, roubles from 1998."""
    if 1961 <= year <= 1991:
        rub, kop = divmod(rng.randrange(30, 400, 5), 100)
        return " ".join(([f"{rub} р."] if rub else []) + ([f"{kop} к."] if kop else []))
    if year >= 1998:
        return f"{rng.randrange(90, 300) + (year - 1998) * 25} р."
    return ""


def date_in(rng, year):
    start = datetime.date(year, 1, 1)
    return (start + datetime.timedelta(days=rng.randrange(365))).strftime("%Y%m%d")


class Catalogue:
    """Builds the records; each record is a list of (tag, value)."""

    def __init__(self, authors, works, publishers):
        self.rng = random.Random(SEED)
        self.authors = authors
        self.works = works
        self.publishers = publishers
        self.records = []
        self.inventory = 100000
        self.shelf_number = 1000
        self.isbn_number = 1000
        self.by_work = {}          # (first author key, title) -> edition records
        self.full_texts = self.load_full_texts()

    # -- pieces shared by several kinds

    def author_fields(self, authors):
        fields = []
        for i, a in enumerate(authors):
            value = f"^a{a.surname}" + (f"^b{a.initials}" if a.initials else "") + \
                    f"^g{a.names}^f{a.years}"
            fields.append((700 if i == 0 else 701, value))
        return fields

    def responsibility(self, authors):
        return ", ".join(a.short() for a in authors)

    def shelf_code(self, short, author):
        self.shelf_number += 1
        s = author.surname
        sign = s[0] + str(10 + (ord(s[1 % len(s)]) + ord(s[2 % len(s)])) % 90)
        return f"{short} {sign}-{self.shelf_number}"

    def entered(self, year):
        """Field 907: when the record was made (new books at once, old ones by the
        conversion of the card catalogue in 2003-2010)."""
        when = year + self.rng.randrange(2) if year >= 1995 else self.rng.randrange(2003, 2011)
        when = min(when, 2024)
        return f"^cПК^a{date_in(self.rng, when)}^b{self.rng.choice(['ИВ', 'ОС', 'НК', 'ЕМ'])}"

    def copies(self, year, count, places=("АБ", "ЧЗ", "КХ")):
        """Fields 910: old books are kept in the stacks or the rare books department."""
        fields = []
        for i in range(count):
            self.inventory += 1
            if year < 1917:
                place = "ОРК"
            elif year < 1960:
                place = "КХ"
            else:
                place = places[i % len(places)]
            status = "5" if year < 1930 and self.rng.random() < 0.1 else "0"
            # Books older than the library came to it between 1950 and 1990.
            received = date_in(self.rng, year if year >= 1950 else self.rng.randrange(1950, 1990))
            fields.append((910, f"^a{status}^b{self.inventory}^c{received}^d{place}"
                                f"^h2{self.inventory:09d}"))
        return fields

    @staticmethod
    def load_full_texts():
        texts = {}
        for _, fields in read_list("fulltexts.txt"):
            key, title, edition_count, file_name, caption = fields
            texts.setdefault((key, title), (int(edition_count), []))[1].append((file_name, caption))
        return texts

    # -- books

    def pick_publisher(self, work):
        """An edition: a year spread evenly over the time the work could be printed,
        then a publisher working that year whose profile fits the work."""
        wanted = profiles_of(work)
        english = work.lang == "eng"
        fitting = [p for p in self.publishers
                   if p.profiles & wanted and ("eng" in p.profiles) == english]
        if not fitting:
            sys.exit(f"generate_catalogue: no publisher prints {work.title}")
        start = max(work.first_edition, work.year, min(p.first for p in fitting))
        for _ in range(100):
            year = self.rng.randint(start, LAST_YEAR)
            active = [p for p in fitting if p.first <= year <= p.last]
            if active:
                # Publishers that fit more of the work's profiles come up more often.
                weights = [1 + 2 * len(p.profiles & wanted) for p in active]
                return self.rng.choices(active, weights)[0], year
        sys.exit(f"generate_catalogue: no year for an edition of {work.title}")

    def series(self, work, publisher, year):
        g = genre(work)
        rules = [
            (publisher.name == "Наука" and year < 2000 and work.year < 1917, "Литературные памятники", 0.4),
            (publisher.name == "Художественная литература" and 1967 <= year <= 1977
             and work.year < 1930, "Библиотека всемирной литературы", 0.4),
            (publisher.name == "Детская литература" and year >= 1970, "Школьная библиотека", 0.5),
            (publisher.name == "Советский писатель" and publisher.city == "Ленинград" and g == "poetry",
             "Библиотека поэта", 0.6),
            (publisher.name == "Эксмо" and year >= 2005 and work.year < 1917, "Русская классика", 0.5),
            (publisher.name == "Молодая гвардия" and "sf" in work.flags and 1965 <= year <= 1991,
             "Библиотека советской фантастики", 0.6),
        ]
        for applies, name, chance in rules:
            if applies and self.rng.random() < chance:
                return name
        return ""

    def pages(self, work):
        g = genre(work)
        low, high = {"poetry": (120, 420), "drama": (80, 240), "prose": (160, 640)}[g]
        if work.kind in ("рассказ", "сказка", "стихотворение") or "child" in work.flags:
            low, high = 16, 160
        if work.kind in ("роман", "трилогия", "роман-хроника") and work.weight > 6:
            low, high = 480, 1280
        return self.rng.randrange(low, high, 8)

    def book(self, work, edition):
        publisher, year = edition
        first = work.authors[0]
        short_bbk = bbk_of(work)[1]
        fields = []
        self.isbn_number += 1
        number = isbn(publisher, year, self.isbn_number * 37)
        cost = price(self.rng, year)
        if number or cost:
            fields.append((10, (f"^a{number}" if number else "") + (f"^d{cost}" if cost else "")))
        fields.append((101, work.lang))
        # A kind that only repeats the title ("Стихотворения : стихотворения") is left out.
        kind = work.kind if work.kind.lower() != work.title.lower() else ""
        title = f"^a{work.title}" + (f"^e{kind}" if kind else "") + \
                f"^f{self.responsibility(work.authors)}"
        fields.append((200, title))
        fields.append((210, f"^a{publisher.city_in(year)}^c{publisher.name}^d{year}"))
        fields.append((215, f"^a{self.pages(work)} с."))
        name = self.series(work, publisher, year)
        if name:
            fields.append((225, f"^a{name}"))
        acc = KIND_ACCUSATIVE.get(work.kind)
        if acc and work.lang == "rus" and work.title.lower() != work.kind.lower():
            note = f"Издание содержит {acc} «{work.title}»."
            if "child" in work.flags:
                note += " Для младшего и среднего школьного возраста."
            elif "school" in publisher.profiles:
                note += " Для старшего школьного возраста."
            fields.append((330, f"^a{note}"))
        for heading, period in subjects_of(work):
            fields.append((606, f"^a{heading}" + (f"^y{period}" if period else "")))
        if work.kind:
            fields.append((610, work.kind))
        fields.append((621, bbk_of(work)[0]))
        fields.extend(self.author_fields(work.authors))
        fields.append((903, self.shelf_code(short_bbk, first)))
        fields.append((907, self.entered(year)))
        count = 1 if year < 1950 else 1 + (work.weight >= 6) + (self.rng.random() < 0.3)
        places = ("ДЕТ", "ЧЗ", "КХ") if "child" in work.flags else ("АБ", "ЧЗ", "КХ")
        fields.extend(self.copies(year, count, places))
        fields.append((920, "PAZK"))
        for rubric in rubrics_of(work):
            fields.append((964, rubric))
        return year, fields

    def add_books(self):
        for work in self.works:
            editions = set()
            tries = 0
            while len(editions) < work.weight and tries < work.weight * 20:
                tries += 1
                editions.add(self.pick_publisher(work))
            built = [self.book(work, e) for e in sorted(editions, key=lambda e: (e[1], e[0].name))]
            key = (work.authors[0].key, work.title)
            texts = self.full_texts.get(key)
            for i, (year, fields) in enumerate(built):
                if texts and i < texts[0]:
                    fields.extend((951, f"^a{name}^t{caption}") for name, caption in texts[1])
                self.records.append(fields)
            self.by_work.setdefault(key, []).extend(fields for _, fields in built)

    # -- collected editions

    def add_sets(self):
        for _, (key, title, volumes, pub_name, city, first, last) in read_list("sets.txt"):
            author = self.authors[key]
            volumes, first, last = int(volumes), int(first), int(last)
            publisher = next(p for p in self.publishers if p.name == pub_name)
            years = f"{first}-{last}" if first != last else str(first)
            earliest = min(author.works, key=lambda w: w.year)
            self.shelf_number += 1
            code = f"{bbk_of(earliest)[1]} СС-{self.shelf_number}"
            head = [(101, "rus"),
                    (200, f"^a{title}^eв {volumes} томах^f{author.short()}"),
                    (210, f"^a{city}^c{publisher.name}^d{years}"),
                    (215, f"^a{volumes} т.")]
            era_of = era(earliest.year)
            head += [(606, f"^aРусская литература^y{ERA_TEXT[era_of]}"), (621, bbk_of(earliest)[0])]
            head += self.author_fields([author])
            head += [(903, code), (907, self.entered(first)), (920, "SPEC"),
                     (964, ERA_RUBRIC[era_of])]
            self.records.append(head)
            for n in range(1, volumes + 1):
                year = first + (last - first) * (n - 1) // max(1, volumes - 1)
                cost = price(self.rng, year)
                vol = ([(10, f"^d{cost}")] if cost else []) + [
                    (101, "rus"),
                    (200, f"^a{title}^eв {volumes} томах^vТ. {n}^f{author.short()}"),
                    (210, f"^a{city}^c{publisher.name}^d{year}"),
                    (215, f"^a{self.rng.randrange(480, 800, 8)} с."),
                    (461, f"^c{title}^f{author.short()}^w{code}")]
                vol += [(606, f"^aРусская литература^y{ERA_TEXT[era_of]}")]
                vol += self.author_fields([author])
                vol += [(903, f"{code}/{n}"), (907, self.entered(year))]
                vol += self.copies(year, 1 + (self.rng.random() < 0.4))
                vol += [(920, "PAZK"), (964, ERA_RUBRIC[era_of])]
                self.records.append(vol)

    # -- journals, their issues and the articles in them

    def add_serials(self):
        journals = {fields[0]: fields for _, fields in read_list("journals.txt")}
        pubs = [fields for _, fields in read_list("pubs.txt")]
        wanted = {code: set() for code in journals}
        for fields in pubs:
            for number in expand_numbers(fields[5]):
                wanted[fields[3]].add((int(fields[4]), number))
        for code, (_, title, kind, city, first, last, issn, profile) in journals.items():
            if not last:
                for year in RECENT_ISSUE_YEARS:
                    wanted[code].update((year, n) for n in range(1, 13))
            sci = profile == "sci"
            heading = "Научно-популярные журналы" if sci else "Литературно-художественные журналы"
            rubric = "03.02" if sci else "03.01"
            journal = []
            if issn:
                journal.append((11, f"^a{issn}"))
            journal += [(101, "rus"), (200, f"^a{title}^e{kind}"),
                        (210, f"^a{city_in(city, int(last or LAST_YEAR))}^d{first}-{last}"),
                        (606, f"^a{heading}"), (903, code),
                        (907, self.entered(2004)), (920, "J"), (964, rubric)]
            self.records.append(journal)
            for year, number in sorted(wanted[code]):
                issue = [(101, "rus"), (200, f"^a{title}^v{year}, № {number}"),
                         (215, f"^a{self.rng.randrange(160, 288, 16)} с."),
                         (461, f"^c{title}^h{year}^w{code}"),
                         (903, f"{code}/{year}/{number}"), (907, self.entered(year)),
                         (920, "NJ"), (934, str(year)), (936, str(number)), (964, rubric)]
                if year >= 1990:
                    # Recent issues are kept as a group of two copies under one number.
                    self.inventory += 1
                    issue.append((910, f"^aU^bП-{self.inventory}^c{date_in(self.rng, year)}"
                                       f"^dПЕР^12^20"))
                else:
                    issue.extend(self.copies(year, 1, ("КХ",)))
                self.records.append(issue)
        for fields in pubs:
            keys, title, kind, code, year, numbers = fields
            authors = [self.authors[k] for k in keys.split("+")]
            journal = journals[code]
            numbers = expand_numbers(numbers)
            work = Work(authors, title, kind, year,
                        {"crit": [""]} if kind == "статья" else {})
            for i, number in enumerate(numbers):
                start = self.rng.randrange(3, 160)
                end = start + self.rng.randrange(20, 120)
                article = [(101, "rus"),
                           (200, f"^a{title}^e{kind}^f{self.responsibility(authors)}")]
                if len(numbers) > 1:
                    part = "Начало" if i == 0 else ("Окончание" if i == len(numbers) - 1 else "Продолжение")
                    article.append((300, f"^a{part}"))
                article.append((463, f"^c{journal[1]}^j{year}^h{number}^sС. {start}-{end}"
                                     f"^w{code}/{year}/{number}"))
                for heading, period in subjects_of(work):
                    article.append((606, f"^a{heading}" + (f"^y{period}" if period else "")))
                article.append((621, bbk_of(work)[0]))
                article += self.author_fields(authors)
                article += [(907, self.entered(max(int(year), 1995))), (920, "ASP")]
                article += [(964, r) for r in rubrics_of(work)]
                self.records.append(article)

    def build(self):
        """The records, each with its fields in ascending order of tags."""
        self.add_books()
        self.add_sets()
        self.add_serials()
        # Last, so that the other records keep their numbers: pages kept as pictures,
        # with the boxes of their words (made by page_picture.cpp).
        self.records.extend(read_records("page_records.txt"))
        # A collection under an editor and a book by four authors, the kinds of
        # reference the lists above do not give.
        self.records.extend(read_records("reference_records.txt"))
        for fields in self.records:
            fields.sort(key=lambda field: field[0])
        return self.records


def expand_numbers(text):
    numbers = []
    for part in text.split(","):
        if "-" in part:
            a, b = part.split("-")
            numbers.extend(range(int(a), int(b) + 1))
        else:
            numbers.append(int(part))
    return numbers


# --- the authority file --------------------------------------------------------------


def authority_records(authors):
    records = []
    for author in sorted(authors.values(), key=lambda a: (a.surname, a.initials)):
        if not author.works:
            continue
        fields = [(210, f"^a{author.surname}" + (f"^b{author.initials}" if author.initials else "")
                        + f"^g{author.names}^f{author.years}")]
        lat = author.lat or f"{transliterate(author.surname)}, {transliterate(author.initials)}"
        surname, _, initials = lat.partition(", ")
        fields.append((410, f"^a{surname}" + (f"^b{initials}" if initials else "")))
        if author.real:
            surname, _, initials = author.real.partition(", ")
            fields.append((410, f"^a{surname}^b{initials}"))
        fields.append((410, f"^a{author.surname}^g{author.names}"))
        for key in author.see:
            other = authors[key]
            # The full names too, so that the heading's display text is the related record's.
            fields.append((510, f"^a{other.surname}" + (f"^b{other.initials}" if other.initials else "")
                           + f"^g{other.names}"))
        scholar = all(w.flags & {"lit", "crit", "hist"} for w in author.works)
        role = "литературовед" if scholar else "писатель"
        fields.append((300, f"^aРусский {role}, {author.years}"))
        fields.append((920, "ATHR"))
        records.append(fields)
    return records


# --- readers -------------------------------------------------------------------------

# (identifier, surname, first name, patronymic, category, place, interests, loans, block)
# loans: (author key, title, due in days from today or None when returned, days lent)
READERS = [
    ("1001", "Иванов", "Пётр", "Сергеевич", "студент", "Филологический факультет, 3 курс",
     ["Русская проза", "Научная фантастика"],
     [("bulgakov", "Мастер и Маргарита", 10, 20), ("dostoevsky", "Преступление и наказание", 21, 9),
      ("chekhov", "Рассказы", None, 60)], ""),
    ("1002", "Смирнова", "Анна", "Викторовна", "преподаватель", "Гимназия № 5",
     ["Русская поэзия", "Литературоведение"],
     [("pushkin", "Евгений Онегин", -30, 60), ("tolstoy", "Война и мир", -12, 42),
      ("sholokhov", "Тихий Дон", 5, 25)], ""),
    ("1003", "Кузнецов", "Дмитрий", "Олегович", "аспирант", "Институт русской литературы",
     ["История России"], [],
     "Обслуживание приостановлено: не возвращён утерянный экземпляр"),
    ("1004", "Петрова", "Мария", "Ивановна", "школьник", "Школа № 12, 6 класс",
     ["Детская литература", "Научная фантастика"], [], ""),
    ("1005", "Соколов", "Алексей", "Николаевич", "пенсионер", "",
     ["Русская поэзия", "Мемуары"],
     [("esenin", "Стихотворения", None, 30), ("paustovsky", "Повесть о жизни", None, 90)], ""),
]


def reader_records(catalogue, today):
    records = []
    for rid, surname, name, patronymic, category, place, interests, loans, block in READERS:
        fields = [(30, rid), (10, surname), (11, name), (12, patronymic), (50, category)]
        if place:
            fields.append((51, place))
        fields.append((32, f"reader{rid}@example.org"))
        fields.append((52, (today - datetime.timedelta(days=400)).strftime("%Y%m%d")))
        if block:
            fields.append((29, block))
        for key, title, due_in, lent in loans:
            book = catalogue.by_work[(key, title)][-1]
            copy_index = next(i for i, (t, _) in enumerate(book) if t == 910)
            copy = book[copy_index][1]
            inventory = subfield(copy, "b")
            code = next(v for t, v in book if t == 903)
            issued = today - datetime.timedelta(days=lent)
            if due_in is None:
                due = issued + datetime.timedelta(days=30)
                returned = min(due, today - datetime.timedelta(days=1)).strftime("%Y%m%d")
            else:
                due = today + datetime.timedelta(days=due_in)
                returned = "******"
                book[copy_index] = (910, "^a1" + copy[copy.index("^b"):])
            author = next(v for t, v in book if t == 700)
            imprint = next(v for t, v in book if t == 210)
            brief = f"{subfield(author, 'a')} {subfield(author, 'b')} {title}. - " \
                    f"{subfield(imprint, 'c')}, {subfield(imprint, 'd')}"
            fields.append((40, f"^A{code}^B{inventory}^C{brief}^D{issued:%Y%m%d}^E{due:%Y%m%d}"
                               f"^F{returned}^GCAT^H{subfield(copy, 'h')}"))
        for interest in interests:
            fields.append((60, interest))
        fields.append((907, f"^cРЕГ^a{(today - datetime.timedelta(days=400)):%Y%m%d}^bЕМ"))
        fields.sort(key=lambda field: field[0])
        records.append(fields)
    return records


# --- orders ----------------------------------------------------------------------

# (reader, author key, title, state, days ago): the orders the library holds at start.
# State: "unserved", "reserved" (a copy waits on the reservation shelf, status 9 in the
# catalogue), "served" (the copy the reader has on loan), "refused" with a reason code
# of otkaz.mnu. Reader 1005 is at the allowance (MaxRequests=5 unserved orders).
ORDERS = [
    ("1001", "turgenev", "Отцы и дети", "unserved", 2),
    ("1001", "goncharov", "Обломов", "reserved", 4),
    ("1001", "bulgakov", "Мастер и Маргарита", "served", 20),
    ("1001", "griboedov", "Горе от ума", "refused:04", 30),
    ("1005", "pushkin", "Капитанская дочка", "unserved", 1),
    ("1005", "lermontov", "Герой нашего времени", "unserved", 1),
    ("1005", "gogol", "Мёртвые души", "unserved", 2),
    ("1005", "tolstoy", "Анна Каренина", "unserved", 3),
    ("1005", "dostoevsky", "Идиот", "unserved", 3),
]


def order_time(day, hour):
    """An order's time as the workstation writes it: "mm-dd-yyyy  hh:nn:ss"."""
    return f"{day:%m-%d-%Y}  {hour:02d}:{(hour * 7) % 60:02d}:00"


def brief_of(book):
    author = next((v for t, v in book if t == 700), "")
    title = next(v for t, v in book if t == 200)
    imprint = next((v for t, v in book if t == 210), "")
    text = f"{subfield(author, 'a')} {subfield(author, 'b')} " if author else ""
    return text + f"{subfield(title, 'a')}. - {subfield(imprint, 'a')} : {subfield(imprint, 'c')}, " \
                  f"{subfield(imprint, 'd')}"


def order_records(catalogue, readers, today):
    """The orders of ORDERS; a reserved order marks its copy reserved in the catalogue."""
    descriptions = {}
    for fields in readers:
        values = dict((t, v) for t, v in fields if t in (10, 11, 12, 30, 50))
        descriptions[values[30]] = f"{values[10]} {values[11]} {values[12]} ({values[50]})"
    records = []
    for rid, key, title, state, days in ORDERS:
        book = catalogue.by_work[(key, title)][-1]
        code = next(v for t, v in book if t == 903)
        ordered = today - datetime.timedelta(days=days)
        fields = [(1, "CAT"), (30, rid), (31, descriptions[rid]), (40, order_time(ordered, 10 + days % 8)),
                  (102, "АБ"), (201, brief_of(book)), (903, code)]
        copy_index = next(i for i, (t, _) in enumerate(book) if t == 910)
        copy = book[copy_index][1]
        given = f"^B{subfield(copy, 'b')}^H{subfield(copy, 'h')}^D{subfield(copy, 'd')}"
        if state == "reserved":
            book[copy_index] = (910, "^a9" + copy[copy.index("^b"):])
            fields += [(43, order_time(today + datetime.timedelta(days=3), 18)), (910, given)]
        elif state == "served":
            fields += [(41, order_time(ordered + datetime.timedelta(days=1), 11)), (910, given)]
        elif state.startswith("refused:"):
            fields.append((44, f"^A{state.split(':')[1]}^B{ordered + datetime.timedelta(days=1):%Y%m%d}"))
        else:
            fields.append((950, "^A1"))
        fields.sort(key=lambda field: field[0])
        records.append(fields)
    return records


def subfield(value, code):
    start = value.find("^" + code)
    if start < 0:
        return ""
    end = value.find("^", start + 2)
    return value[start + 2: end if end >= 0 else len(value)]


def new_acquisitions(records):
    """The books the catalogue entered (907^a) from NEW_SINCE on, in catalogue order,
    as the database NEW holds them: the same records under their own MFNs."""
    return [fields for fields in records
            if (920, "PAZK") in fields
            and any(tag == 907 and int(subfield(value, "a")[:4] or 0) >= NEW_SINCE for tag, value in fields)]


# --- output --------------------------------------------------------------------------


def write_records(path, records):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        for fields in records:
            for tag, value in fields:
                f.write(f"#{tag}: {value}\n")
            f.write("*****\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", required=True, help="folder that receives CAT.txt, NEW.txt, ATHR.txt, RDR.txt and RQST.txt")
    parser.add_argument("--today", help="the date the readers' loans are counted from (YYYYMMDD; default today)")
    args = parser.parse_args()
    today = datetime.datetime.strptime(args.today, "%Y%m%d").date() if args.today else datetime.date.today()

    authors, works = load_works()
    catalogue = Catalogue(authors, works, load_publishers())
    records = catalogue.build()
    readers = reader_records(catalogue, today)
    orders = order_records(catalogue, readers, today)
    os.makedirs(args.out, exist_ok=True)
    write_records(os.path.join(args.out, "CAT.txt"), records)
    new = new_acquisitions(records)
    write_records(os.path.join(args.out, "NEW.txt"), new)
    write_records(os.path.join(args.out, "ATHR.txt"), authority_records(authors))
    write_records(os.path.join(args.out, "RDR.txt"), readers)
    write_records(os.path.join(args.out, "RQST.txt"), orders)
    kinds = {}
    for fields in records:
        kind = next(v for t, v in fields if t == 920)
        kinds[kind] = kinds.get(kind, 0) + 1
    summary = ", ".join(f"{k} {n}" for k, n in sorted(kinds.items()))
    print(f"generate_catalogue: {len(records)} catalogue records ({summary}), {len(new)} new acquisitions, "
          f"{len(authors)} authority records, {len(readers)} readers, {len(orders)} orders", file=sys.stderr)


if __name__ == "__main__":
    main()
