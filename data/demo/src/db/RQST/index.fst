* Indexing table of the order database RQST.
* Fields written by the workstation: 1 catalogue database, 30 reader identifier,
* 31 reader description, 40 time of the order, 100 additional data, 101 notes,
* 102 place of service, 200 retro-fund description, 201 brief description, 903 code,
* 952 picture. Fields the librarians add: 41 time of service, 43 reservation date,
* 44 refusal (^A reason ^B date), 910 the copy given (^B inventory ^H barcode ^D place),
* 950 a free copy exists.
* RI= unserved, RB= reserved, RS= served, RO= refused orders of a reader;
* RR= reader/code: the identity that refuses a second order of the same item.
30 0 if a(v41) and a(v43) and a(v44) then |RI=|v30 fi
30 0 if p(v43) and a(v41) and a(v44) then |RB=|v30 fi
30 0 if p(v41) then |RS=|v30 fi
30 0 if p(v44) then |RO=|v30 fi
30 0 |RR=|v30,|/|v903
1 0 |DB=|v1
102 0 |MR=|v102
