#mode(ecma)
// The store built-ins, one line per group of cases.
setint("N", "T", 5)
setstring("N", "T", "12")
echo "typed: ", getint("N", "T") + 1, " ", getdouble("N", "T"), "\n"
setbool("B1", "T", "TRUE")
setbool("B2", "T", "1")
setbool("B3", "T", "0")
setbool("B4", "T", "false")
setbool("B5", "T", 2)
echo "setbool: ", getbool("B1", "T"), getbool("B2", "T"), getbool("B3", "T"), getbool("B4", "T"), getbool("B5", "T"), "\n"
echo "absent: ", getint("NO", "T"), getdouble("NO", "T"), getbool("NO", "T"), checkexist("NO", "T"), "[", getstring("NO", "T"), "]\n"
echo "getstring: [", getstring("N", "T", "1", "x"), "] ", getstring("N", "T", "0"), "\n"
setint("L[0]", "G", 1)
setint("L[1]", "G", 1)
setint("L[7]", "G", 1)
echo "generatekey: ", generatekey("L", "G"), " ", generatekey("NONE", "G"), "\n"
echo "arraypath: ", arraypath("ITEMS", -3), " ", arraypath("ITEMS", 2), "\n"
echo "consts: ", GetGlobalConst("Pi") == 3.141592653589793, GetGlobalConst("twoPi") == 6.283185307179586, GetGlobalConst("Pi_Half") == 1.5707963267948966, " ", GetGlobalConst("pi"), " ", GetGlobalConst("c"), " ", GetGlobalConst("g"), "\n"
echo "stringtoarray: ", stringtoarray("a,,b", "S", ","), " [", getstring("S[1].VALUE", ""), "] ", getstring("S[2].VALUE", ""), " ", getsize("S", ""), "\n"
echo "blank cut: ", stringtoarray("two words ", "W", ""), " [", getstring("W[2].VALUE", ""), "] ", stringtoarray("", "W", ","), checkexist("W", ""), "\n"
echo "keys: ", getkey("L", "G", 2), " [", getkey("L", "G", 3), "] ", getmapkey("L", "G", 1), " ", getsize("L", "G"), getsize("N", "T"), "\n"
reindexarray("L", "G")
echo "reindexed: ", getkey("L", "G", 2), "\n"
setalias("AL", "T.N")
echo "alias: ", getalias("AL"), " ", getint("AL", ""), " [", getalias("T"), "]\n"
deletealias("AL")
echo "alias removed: ", checkexist("AL", ""), checkexist("N", "T"), "\n"
copy("T", "T2")
move("T2", "T3")
echo "copy, move: ", getint("N", "T"), checkexist("N", "T2"), getint("N", "T3"), "\n"
delete("N", "T3")
echo "delete: ", checkexist("N", "T3"), checkexist("B1", "T3"), "\n"
*.SV = "hi"
*.SI = 7
*.SD = 2.5
*.SB = true
echo "session: ", *.SV, " ", *.SI, " ", *.SD, " ", *.SB, " ", *.NOPE, "\n"
_setsessiondata(SR, "by name")
echo "session by name: ", _getsessiondata(SI), " ", *.SR, "\n"
setint("v", "P[0]", 10)
setint("v", "P[1]", 9)
setint("v", "P[2]", 100)
sortarray("P", "v")
echo "numeric sort: ", getint("v", "P[0]"), " ", getint("v", "P[1]"), " ", getint("v", "P[2]"), "\n"
setstring("n", "Q[0]", "beta")
setstring("n", "Q[1]", "Gamma")
setstring("n", "Q[2]", "Alpha")
setstring("n", "Q[3]", "delta")
sortarray("Q", "n")
echo "textual sort: ", getstring("n", "Q[0]"), " ", getstring("n", "Q[1]"), " ", getstring("n", "Q[2]"), " ", getstring("n", "Q[3]"), "\n"
echo "loadxmlstring: ", loadxmlstring("X", "<data><item name=\"A\"><value type=\"5\">3</value></item></data>"), getint("A", "X"), loadxmlstring("X", "<data>"), checkexist("X", ""), "\n"
echo "units: [", gettechvalstandardunit("LENGTH"), "]\n"
gettechvalselectedunitformat(1, 2, 3)
gettechvalselectedunittranslation(1, 2, 3)
