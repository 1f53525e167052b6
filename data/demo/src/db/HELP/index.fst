* Indexing table of the rubricator HELP.
* Fields: 1 code of the parent rubric (absent at the top level), 2 text of the rubric,
* 3 code of the rubric, 20 codes of see-also rubrics.
* G= parent code ("G=" alone lists the top rubrics); the code itself and the words of
* the text are indexed without a prefix, as the rubricator panel searches them.
1 0 'G='v1
3 0 v3
2 4 v2
