* Indexing table of the suggestions database SUGG: what readers suggest the library buy.
* Fields: 700 author, 200 title, 330 why the reader suggests it.
* A= authors, T= titles, K= words of the title.
700 0 |A=|v700
200 0 |T=|v200
200 4 |K=|v200
