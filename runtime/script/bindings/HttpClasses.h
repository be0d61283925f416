// HttpClasses.h - HttpRequest and HttpResponse: the request a web page script handles and the
// answer it gives, through static functions on the class values.
//
// The web server hands the request to the script as members of the script's global object
// ("PATH", "URL_PATH", "URL_PARAM", "HEADER", "CONTENT", "CONTENT_ENCODING") and reads the answer
// back from others ("RESULT", "RESULT_ENCODING", "MIMETYPE", "ADDITIONAL_HEADER"). Every
// function works on the running script's execution context: its global object, its table of
// submitted values and its session path. HttpRequest also attaches the script to its browser
// session through the built-in host and moves the submitted values into the value store.
//
// The answer's header is built from "ADDITIONAL_HEADER" and "MIMETYPE", so setHeader accepts only
// "Name: value" lines joined by CR LF and setMimetype no CR or LF at all: submitted text cannot
// add header lines or end the header early. A refused text gives false and one log line, and the
// member keeps what it held.
//
// "new HttpRequest()" and "new HttpResponse()" give objects without methods.
#pragma once

#include "foundation/text/CLunexString.h"
#include "script/bindings/ObjectBind.h"

class QNBExecContext;
class Symt;
class TreeNode;

namespace QNB {

class OBVal;

// The instance a script makes with new: it holds itself and has no methods.
class Bind_HttpObject : public ObjectBind {
public:
  [[nodiscard]] bool RegisterMethods(bool rebind) override;
};

class Bind_HttpRequest final : public Bind_HttpObject {
public:
  // The class factory.
  [[nodiscard]] static IObjectBind* Create(QNBExecContext* context, TreeNode* node, Symt* table);
  // Publishes the static functions on the class value.
  static void AddStatics(QNBExecContext* context, OBVal* classValue);
};

class Bind_HttpResponse final : public Bind_HttpObject {
public:
  // The class factory.
  [[nodiscard]] static IObjectBind* Create(QNBExecContext* context, TreeNode* node, Symt* table);
  // Publishes the static functions on the class value.
  static void AddStatics(QNBExecContext* context, OBVal* classValue);
};

// Whether the text may become the answer's further header lines: "" or lines "Name: value"
// (a name of token characters) joined by CR LF, a last CR LF allowed, no other CR or LF.
[[nodiscard]] bool IsSafeHeaderText(const CLunexString& text);

}  // namespace QNB
