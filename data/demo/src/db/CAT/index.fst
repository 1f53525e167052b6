* Indexing table of the catalogue CAT: "id method format" per line.
* id: the field tag written in the postings; method 0: every output line is a term;
* method 4: every word of a line is a term, after the line's leading prefix.
* Every literal is a repeatable prefix (|...|), so an absent field gives no term.
*
* K= keywords: title, subjects, uncontrolled keywords, annotation
200 4 |K=|v200^a,| |v200^e,| |v200^v
606 4 (|K=|v606^a/)
610 4 (|K=|v610/)
330 4 (|K=|v330^a/)
* KT= words of the full-text search (the simple search and its word hints)
200 4 |KT=|v200^a,| |v200^e
700 4 |KT=|v700^a,| |v700^g
701 4 (|KT=|v701^a,| |v701^g/)
606 4 (|KT=|v606^a/)
330 4 (|KT=|v330^a/)
463 4 |KT=|v463^c
955 4 (|KT=|v955^a/)
* A= authors, as "Surname, I. O."
700 0 |A=|v700^a,|, |v700^b
701 0 (|A=|v701^a,|, |v701^b/)
* T= titles from the first word
200 0 |T=|v200^a
* S= subject headings, R= rubrics of the rubricator, BBK= classification
606 0 (|S=|v606^a/)
964 0 (|R=|v964/)
* A rubric is also indexed under the rubrics above it (codes of 2 and 5
* characters), so that a broad rubric finds and counts its narrower ones.
964 0 (|R=|v964.2/)
964 0 (|R=|v964.5/)
621 0 (|BBK=|v621/)
* SR= publishers' series
225 0 (|SR=|v225^a/)
* G= year of publication: books, journal issues, articles
210 0 |G=|v210^d.4
934 0 |G=|v934
463 0 |G=|v463^j
* I= shelf codes, IN= inventory numbers, IS= the code of the whole (set, journal, issue)
903 0 |I=|v903
910 0 (|IN=|v910^b/)
461 0 |IS=|v461^w
463 0 |IS=|v463^w
* V= document kind, J= language, O= publisher, M= place of publication
920 0 |V=|v920
101 0 |J=|v101
210 0 |O=|v210^c
210 0 |M=|v210^a
* TJ= journal titles: the journal itself, its issues and the articles in it
200 0 if v920='J' then |TJ=|v200^a fi
461 0 if v920='NJ' then |TJ=|v461^c fi
463 0 |TJ=|v463^c
* B= ISBN and ISSN
10 0 |B=|v10^a
11 0 |B=|v11^a
