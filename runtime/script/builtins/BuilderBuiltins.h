// BuilderBuiltins.h - the built-ins that build pieces of GUI-description XML.
#pragma once

namespace QNB {

// Registers buildid, buildheader, buildtd, buildtr and buildcbitems (once, in that order); the
// number registered.
int LinkBuilderBuiltins();

}  // namespace QNB
