* Indexing table of the authority file of series SER.
* Fields: 210 the series heading, 410 other forms of its name (abbreviations, the
* Latin form), 510 related series, 710 linked headings (the publisher), 300 a note.
* SR= the heading and the other forms (as the catalogue's series terms); K= words.
210 0 |SR=|v210^a
410 0 (|SR=|v410^a/)
210 4 |K=|v210^a
410 4 (|K=|v410^a/)
