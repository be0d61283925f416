#mode(ecma)
// RegExp over the class's own methods: no catalogue defines _match, _search, _split or _replace.
function list(a) { if (a == null) return "null"; s = ""; for (i = 0; i < a.length(); i++) s += (i > 0 ? "," : "") + a[i]; return "[" + s + "]" }
none = new RegExp(); echo "no arguments ", objecttype(none), " ", typeof(none.test), "\n"
gi = new RegExp("a", "gi"); big = new RegExp("a", "G")
echo "flags gi ", gi.test("xAx"), " ", list(gi._match("aAa")), " G ", big.test("xAx"), " ", list(big._match("aAa")), "\n"
r = /a(\d)/
m = r.exec("a1 a2"); echo "exec 1 ", list(m), " ", m.index, " ", m.input, "\n"
m = r.exec("a1 a2"); echo "exec 2 ", list(m), " ", m.index, "\n"
m = r.exec("a1 a2"); echo "exec 3 ", list(m), " ", r.lastIndex, "\n"
m = r.exec("a1 a2"); echo "exec 4 ", list(m), "\n"
g = /\d+/g
echo "match g ", list(g._match("1 22 333")), " again ", list(g._match("1 22 333")), "\n"
d = /\d/
echo "split ", list(d._split("a1b2c", -1)), " ", list(/(\d)/._split("a1b2c", -1)), " ", list(d._split("a1b2c", 2)), " ", list(d._split("a1b2", -1)), " ", list(d._split("a1b", 0)), "\n"
function show(m, g1, at, input) { return "<" + m + ":" + g1 + "@" + at + "/" + input + ">" }
echo "replace fn ", /b(\w)/._replace("abc-bd", show), "\n"
swapAll = /(\w)=(\w)/g; emptyAll = /x*/g; lineStart = /^b/m
echo "replace text ", /(\w)=(\w)/._replace("a=b c=d", "$2=$1"), " g ", swapAll._replace("a=b c=d", "$2=$1"), "\n"
echo "empty g ", emptyAll._replace("abc", "-"), " ", list(emptyAll._match("abc")), " ", list(/x*/._split("ab", -1)), "\n"
echo "search ", /c/._search("abcd"), " ", /z/._search("abcd"), " test ", lineStart.test("a\nb"), " ", /^b/.test("a\nb"), "\n"
echo "bracket colon ", /[:]x/.test(":x"), "\n"
echo "string methods ", list("a1b2".split(/\d/)), " ", "a1b2".replace(/\d/g, "#"), " ", "xyz".search(/z/), " ", list("a1b2".match(/\d/g)), "\n"
bad = new RegExp("a(")
echo "uncompiled ", bad.test("a("), " ", bad._search("a("), " ", list(bad.exec("a(")), " ", bad._replace("a(", "x"), "\n"
