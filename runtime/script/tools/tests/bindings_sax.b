#mode(ecma)
// SaxXMLParser over texts: each line is one document, the events its handlers saw and the result.
p = new SaxXMLParser(); log = ""
p.startElement = function() { log += "S" + p.getNodeName() + p.depth() + (p.isEmptyElement() ? "e" : "") + "[" + p.getAttrValueFromName("a") + "|" + p.getAttrValueFromName("missing") + "|" + p.getAttrName(p.getAttrCount()) + "] " }
p.endElement = function() { log += "E" + p.getNodeName() + p.depth() + " " }
p.text = function() { log += "T" + p.getNodeData() + " " }
function run(document) { log = ""; ok = p.parseString(document); echo "'", document, "' ", log, "-> ", ok, " ", p.depth(), "\n" }
run("<r><e/><t>x</t></r>")
run("<r a='1'><e a='2'/></r>")
run("")
run("<r><e>")
run("<r>x</e></r>")
bare = new SaxXMLParser()
echo "no handlers ", bare.parseString("<r><e/><t>x</t></r>"), " ", bare.parseString("<r"), "\n"
deep = new SaxXMLParser()
deep.startElement = function() { if (deep.depth() == 0) deep.setDepth(5) }
echo "setDepth ", deep.parseString("<r><e/></r>"), " ", deep.depth(), "\n"
