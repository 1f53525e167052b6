* Indexing table of the authority file ATHR.
* Fields: 210 the heading (^a surname ^b initials ^g first names ^f years), 410 see
* references (other forms of the name), 510 see-also references, 300 a note.
* A= the heading and the other forms as "Surname, I. O." (as the catalogue's authors);
* the ids 210 and 410 tell the multi-source search which kind of heading a term is.
210 0 |A=|v210^a,|, |v210^b
410 0 (|A=|v410^a,|, |v410^b,|, |v410^g/)
210 4 |K=|v210^a,| |v210^g
410 4 (|K=|v410^a,| |v410^g/)
