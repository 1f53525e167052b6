* Indexing table of the thesaurus TEZ.
* Fields: 1 term, 2 "1" for a descriptor, 3 scope note, 4 broader term, 5 narrower
* terms, 6 7 8 the descriptors to use instead of a non-descriptor, 14 level.
* T= terms; U= broader terms ("U=" alone lists the top descriptors); K= words.
1 0 |T=|v1
4 0 if p(v4) then |U=|v4 else if v2='1' then 'U=' fi fi
1 4 |K=|v1
3 4 |K=|v3
