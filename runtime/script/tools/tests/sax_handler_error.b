#mode(ecma)
// A run-time error in a handler ends the parse and then the run, as it would outside the parser.
p = new SaxXMLParser()
p.startElement = function() { echo "start ", p.getNodeName(), "\n"; if (p.depth() == 1) undefinedFunction() }
echo "before\n"
ok = p.parseString("<r><e/><f/></r>")
echo "never ", ok
