20 0 if p(v10^a) then '  ^a'v10^a fi
22 0 if p(v11^a) then '  ^a'v11^a fi
41 0 '0 ^a'v101
100 0 if p(v700) then '1 ^a'v700^a,|, |v700^b,|, |v700^f fi
245 0 '10^a'v200^a,|. ^n|v200^v,| :^b|v200^e,| /^c|v200^f
260 0 if p(v210) then '  ^a'v210^a,| :^b|v210^c,|,^c|v210^d fi
300 0 if p(v215) then '  ^a'v215^a fi
490 0 if p(v225) then '0 ^a'v225^a fi
520 0 if p(v330) then '  ^a'v330^a fi
650 0 (if p(v606) then ' 4^a'v606^a,|^y|v606^y/ fi)
700 0 (if p(v701) then '1 ^a'v701^a,|, |v701^b/ fi)
773 0 if p(v463) then '0 ^t'v463^c,|^g|v463^j,|, № |v463^h,|, |v463^s fi
852 0 (if p(v910) then '  ^a'v910^d,'^h'v903,'^p'v910^b/ fi)
999 0 'nam a i '
