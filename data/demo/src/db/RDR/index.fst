* Indexing table of the reader database RDR.
* Fields: 30 reader identifier, 10 surname, 11 first name, 12 patronymic, 50 category,
* 51 place of work or study, 32 e-mail, 52 registration date, 29 reason of a block,
* 40 loans (^A shelf code ^B inventory ^C description ^D issued ^E due ^F returned,
* "******" while on loan, ^G database ^H barcode), 60 interests (subject headings).
30 0 |RI=|v30
10 4 |K=|v10,| |v11,| |v12
50 0 |KAT=|v50
40 0 (if v40^F='******' then |NA=|v40^B fi/)
