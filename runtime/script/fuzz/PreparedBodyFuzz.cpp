// PreparedBodyFuzz.cpp - libFuzzer target comparing the prepared form of function bodies with
// the tree walker.
//
// The input is not script text: its bytes steer a small generator that writes a well-formed
// script of a few functions in native, ecma or full-ecma mode. The functions have parameters
// and `var` locals of every kind of constant, a closure, an object with a method and an array;
// their statements and expressions are drawn from assignments, compound assignments,
// increments, every operator, member paths read and written (through parameters and locals,
// with computed indices, onto values that are no object), object literals with computed
// values and keys given twice, if, the loops with their counted break and continue, switch,
// try with throw, for-in, text runs, calls of the other functions and of themselves, and now
// and then a call of something that is no function. The script runs with the prepared form
// off, then on; for the inputs that ask for it each tree runs a second time, and an enter hook
// of the target's own records the nodes entered. The runs of both forms must give the same
// echo, log, last error, run answer and entered nodes; a difference writes the script and the
// runs to stderr and aborts.
//
// Every run ends quickly by construction: each loop runs a counter the generated code cannot
// write up to a small fixed bound, and every call passes its depth parameter counted down, a
// body starting with a return once it is used up. Texts cannot grow faster than the number of
// statements run, since `+`, `~` and `+=` always take a constant on one side.
#include "script/engine/eval/PreparedBody.h"

#include <sys/resource.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "script/ScriptLimits.h"
#include "script/engine/eval/ExecContext.h"
#include "script/engine/manager/QNBExecuter.h"
#include "script/engine/tree/TreeNode.h"
#include "script/tests/EvalTestRunner.h"

namespace {

// Each decision of the generator takes one byte; inputs longer than this steer nothing more.
constexpr size_t kPreparedFuzzMaxInput = 4096;
constexpr int kPreparedFuzzMaxFunctions = 4;
constexpr int kPreparedFuzzMaxParameters = 3;
constexpr int kPreparedFuzzMaxLocals = 4;
// Iterations of every loop, and how deeply loops nest: the statements of a body run at most
// nine times per call.
constexpr int kPreparedFuzzLoopBound = 3;
constexpr int kPreparedFuzzMaxLoopDepth = 2;
// The largest depth the main block passes; each call passes its own depth less one, and a
// body returns at once at depth 0. With at most kPreparedFuzzMaxCallSites calls per body,
// outside nested loops, a call from the main block runs a few dozen bodies at most.
constexpr int kPreparedFuzzMaxDepth = 2;
constexpr int kPreparedFuzzMaxCallSites = 2;
// Statements per body (nested ones included), nesting of blocks and of expressions.
constexpr int kPreparedFuzzMaxStatements = 10;
constexpr int kPreparedFuzzMaxBlockDepth = 3;
constexpr int kPreparedFuzzMaxExpressionDepth = 3;

enum class EFuzzMode { kNative, kEcma, kFull };

struct CFuzzFunction {
  int parameters = 0;
  int locals = 0;  // v0 .. v(locals - 1)
  bool hasObject = false;
  bool hasArray = false;
  bool hasClosure = false;  // needs a local: the closure appends to v0
};

// Writes one script from the input's bytes. Once the bytes are used up the decisions come
// from a generator seeded with a hash of the whole input, so that a short input still gives a
// script of every size; a longer input steers more of the script byte by byte.
class CPreparedFuzzWriter {
public:
  CPreparedFuzzWriter(const uint8_t* data, size_t size) : m_data(data), m_size(size) {
    for (size_t i = 0; i < size; ++i) m_state = (m_state ^ data[i]) * 0x100000001b3ULL;
  }

  std::string Write() {
    const int modeChoice = Pick(3);
    m_mode = modeChoice == 0 ? EFuzzMode::kNative : modeChoice == 1 ? EFuzzMode::kEcma : EFuzzMode::kFull;
    m_recordsEntered = Pick(4) == 0;
    m_runsAgain = Pick(2) == 0;
    m_functionCount = 1 + Pick(kPreparedFuzzMaxFunctions);
    for (int i = 0; i < m_functionCount; ++i) {
      CFuzzFunction& function = m_functions[i];
      function.parameters = Pick(kPreparedFuzzMaxParameters + 1);
      function.locals = Pick(kPreparedFuzzMaxLocals + 1);
      function.hasObject = Pick(2) == 1;
      function.hasArray = Pick(2) == 1;
      function.hasClosure = function.locals > 0 && Pick(2) == 1;
    }
    if (m_mode == EFuzzMode::kEcma) m_out += "#mode(ecma)\n";
    if (m_mode == EFuzzMode::kFull) m_out += "#mode(full-ecma)\n";
    if (m_mode != EFuzzMode::kNative) {
      // Globals the functions read and write (a native function does not see the main
      // block's names).
      m_out += "var g0 = ";
      Constant();
      m_out += ", g1 = ";
      Constant();
      m_out += ";\n";
    }
    for (int i = 0; i < m_functionCount; ++i) Function(i);
    MainBlock();
    return m_out;
  }

  bool RecordsEntered() const { return m_recordsEntered; }
  bool RunsAgain() const { return m_runsAgain; }

private:
  int Pick(int count) {
    if (count <= 1) return 0;
    if (m_position < m_size) return m_data[m_position++] % count;
    // xorshift64; a state of 0 would stay 0 (every decision its first choice), which the
    // hash of an input all but never is.
    m_state ^= m_state << 13;
    m_state ^= m_state >> 7;
    m_state ^= m_state << 17;
    return static_cast<int>((m_state >> 24) % static_cast<uint64_t>(count));
  }
  bool Native() const { return m_mode == EFuzzMode::kNative; }
  void End() { m_out += Native() ? "\n" : ";\n"; }

  // ---- Declarations -----------------------------------------------------------------------

  void Function(int index) {
    const CFuzzFunction& function = m_functions[index];
    m_current = &function;
    m_callSites = 0;
    m_statements = 0;
    m_loopDepth = 0;
    m_inCatch = 0;
    if (!Native()) m_out += "function ";
    m_out += "f" + std::to_string(index) + "(d";
    for (int p = 0; p < function.parameters; ++p) m_out += ", p" + std::to_string(p);
    m_out += ") {\n";
    m_out += "if (d < 1) return ";
    Constant();
    End();
    for (int v = 0; v < function.locals; ++v) {
      m_out += "var v" + std::to_string(v) + " = ";
      Constant();
      End();
    }
    // A global shadowed by a local of the same name in this function.
    if (!Native() && Pick(4) == 0) {
      m_out += "var g1 = ";
      Constant();
      End();
    }
    if (function.hasObject) {
      m_out += "var o = {a: ";
      Constant();
      m_out += ", b: {c: ";
      Constant();
      m_out += "}, n: 3, m: function(x) { this.a = x; return this.n + 1 }, k: function(x) { return z }}";
      End();
      // A name of the method found through the object's _parent (in the ECMA modes, where a
      // method's names are looked up in its object).
      m_out += "o._parent = {z: ";
      Constant();
      m_out += "}";
      End();
    }
    if (function.hasArray) {
      m_out += "var arr = [";
      Constant();
      m_out += ", ";
      Constant();
      m_out += ", ";
      Constant();
      m_out += "]";
      End();
    }
    if (function.hasClosure) {
      // The closure changes a local of the call that made it, which the call then changes too.
      m_out += "var c0 = function(x) { v0 = v0 ~ 1; return x }";
      End();
    }
    const int count = 2 + Pick(5);
    for (int s = 0; s < count; ++s) Statement(0);
    // What the body left in its parameters and locals, values and kinds.
    m_out += "echo \"[\"";
    for (int p = 0; p < function.parameters; ++p) m_out += ", p" + std::to_string(p) + ", \",\"";
    for (int v = 0; v < function.locals; ++v) {
      m_out += ", v" + std::to_string(v) + ", \":\", typeof v" + std::to_string(v) + ", \",\"";
    }
    m_out += ", \"]\"";
    End();
    m_out += "return ";
    Expression(0);
    End();
    m_out += "}\n";
  }

  void MainBlock() {
    m_current = nullptr;
    m_loopDepth = 0;
    m_inCatch = 0;
    if (Native()) m_out += "{\n";
    for (int i = 0; i < m_functionCount; ++i) {
      const int calls = 1 + Pick(2);
      for (int c = 0; c < calls; ++c) {
        m_out += "echo ";
        CallFromMain(i);
        m_out += ", \"|\"";
        End();
      }
    }
    if (!Native()) {
      m_out += "echo g0, \" \", g1";
      End();
    }
    if (Native()) m_out += "}\n";
  }

  // A call from the main block: a depth of kPreparedFuzzMaxDepth or less and constant
  // arguments; in the ECMA modes now and then fewer or more of them than parameters.
  void CallFromMain(int index) {
    int arguments = m_functions[index].parameters;
    if (!Native() && Pick(4) == 0) arguments = Pick(kPreparedFuzzMaxParameters + 2);
    m_out += "f" + std::to_string(index) + "(" +
             std::to_string(kPreparedFuzzMaxDepth - Pick(kPreparedFuzzMaxDepth + 1));
    for (int a = 0; a < arguments; ++a) {
      m_out += ", ";
      Constant();
    }
    m_out += ")";
  }

  // ---- Constants and names ----------------------------------------------------------------

  void Constant() {
    static const char* const kNumbers[] = {
        "0",     "1",          "-1",          "2",          "3",           "7",   "10",       "255",
        "65536", "2147483647", "-2147483648", "2147483646", "-2147483647", "0.5", "-1.5",     "2.25",
        "1e300", "1e-300",     "0.1",         "(-1.5 * 0)", "(0.5 - 0.5)", "NaN", "Infinity",
    };
    static const char* const kTexts[] = {"\"\"", "\"a\"", "\"10\"", "\"x y\"", "\"1,5\"", "\"-3\"", "\"0\""};
    switch (Pick(6)) {
      case 0:
      case 1:
        m_out += kNumbers[Pick(static_cast<int>(std::size(kNumbers)))];
        return;
      case 2:
        m_out += kTexts[Pick(static_cast<int>(std::size(kTexts)))];
        return;
      case 3: {
        static const char* const kOthers[] = {"null", "undefined", "true", "false"};
        m_out += kOthers[Pick(4)];
        return;
      }
      case 4:
        m_out += Pick(2) == 0 ? "{a: 1, b: {c: \"s\"}}" : "[1, \"two\", 3.5]";
        return;
      default:
        m_out += std::to_string(Pick(256) - 128);
        return;
    }
  }

  // A name the current code may read: the depth, a parameter, a local, a loop counter, a
  // global or the caught value.
  void ReadName() {
    if (m_current == nullptr) {
      Constant();
      return;
    }
    switch (Pick(8)) {
      case 0:
        m_out += "d";
        return;
      case 1:
      case 2:
        if (m_current->parameters > 0) {
          m_out += "p" + std::to_string(Pick(m_current->parameters));
          return;
        }
        break;
      case 3:
        if (m_loopDepth > 0) {
          m_out += "i" + std::to_string(Pick(m_loopDepth));
          return;
        }
        break;
      case 4:
        if (!Native()) {
          m_out += Pick(2) == 0 ? "g0" : "g1";
          return;
        }
        break;
      case 5:
        if (m_inCatch > 0) {
          m_out += "e";
          return;
        }
        break;
      default:
        break;
    }
    if (m_current->locals > 0) {
      m_out += "v" + std::to_string(Pick(m_current->locals));
    } else {
      m_out += "d";
    }
  }

  // A place the current code may write: a parameter, a local, a global, a member of the
  // object, an element of the array. False when the function has none (nothing written).
  bool Target() {
    const CFuzzFunction& function = *m_current;
    for (int attempt = 0; attempt < 2; ++attempt) {
      switch (Pick(6)) {
        case 0:
          if (function.parameters > 0) {
            m_out += "p" + std::to_string(Pick(function.parameters));
            // A member of the parameter, which may hold no object.
            if (Pick(4) == 0) m_out += ".a";
            return true;
          }
          break;
        case 1:
          if (!Native()) {
            m_out += Pick(2) == 0 ? "g0" : "g1";
            return true;
          }
          break;
        case 2:
          if (function.hasObject) {
            switch (Pick(3)) {
              case 0:
                m_out += "o.a";
                break;
              case 1:
                m_out += "o.b.c";
                break;
              default:
                // A member of any key a name or a constant gives.
                m_out += "o.b[";
                Leaf();
                m_out += "]";
                break;
            }
            return true;
          }
          break;
        case 3:
          if (function.hasArray) {
            const int index = Pick(5);
            if (index < 4) {
              m_out += "arr[" + std::to_string(index) + "]";
            } else {
              // A computed index that stays small, a hole, negative, or no integer at all.
              m_out += "arr[(";
              Leaf();
              m_out += ") % 5]";
            }
            return true;
          }
          break;
        default:
          if (function.locals > 0) {
            m_out += "v" + std::to_string(Pick(function.locals));
            return true;
          }
          break;
      }
    }
    return false;
  }

  // ---- Expressions ------------------------------------------------------------------------

  void Expression(int depth) {
    if (depth >= kPreparedFuzzMaxExpressionDepth || m_current == nullptr) {
      Leaf();
      return;
    }
    switch (Pick(14)) {
      case 0:
      case 1:
      case 2:
        Binary(depth);
        return;
      case 3:
        Unary(depth);
        return;
      case 4:
        m_out += "(";
        Expression(depth + 1);
        m_out += " ? ";
        Expression(depth + 1);
        m_out += " : ";
        Expression(depth + 1);
        m_out += ")";
        return;
      case 5:
        AssignmentValue(depth);
        return;
      case 6:
        if (Call()) return;
        break;
      case 7:
        if (m_current->hasClosure) {
          m_out += "c0(";
          Expression(depth + 1);
          m_out += ")";
          return;
        }
        break;
      case 8:
        if (m_current->hasObject) {
          switch (Pick(3)) {
            case 0:
              m_out += Pick(2) == 0 ? "o.m(" : "o.k(";
              Expression(depth + 1);
              m_out += ")";
              return;
            case 1:
              m_out += "o.a";
              return;
            default:
              m_out += "o.b.c";
              return;
          }
        }
        break;
      case 9:
        if (m_current->hasArray) {
          if (Pick(3) == 0) {
            m_out += "arr.length";
          } else {
            m_out += "arr[";
            Expression(depth + 1);
            m_out += "]";
          }
          return;
        }
        break;
      case 10:
        Literal(depth);
        return;
      case 11:
        NamePath(depth);
        return;
      default:
        break;
    }
    Leaf();
  }

  // An object literal whose values are computed (a call among them may throw), now and then
  // with a key given twice or a literal nested.
  void Literal(int depth) {
    m_out += "{a: ";
    Expression(depth + 1);
    m_out += ", b: ";
    if (Pick(2) == 0) {
      m_out += "{c: ";
      Expression(depth + 1);
      m_out += "}";
    } else {
      Expression(depth + 1);
    }
    if (Pick(3) == 0) {
      m_out += ", a: ";
      Expression(depth + 1);
    }
    m_out += "}";
  }

  // A member path read from a name that may hold an object, an array, a text or anything else.
  void NamePath(int depth) {
    ReadName();
    switch (Pick(4)) {
      case 0:
        m_out += ".a";
        return;
      case 1:
        m_out += ".b.c";
        return;
      case 2:
        m_out += "[";
        Expression(depth + 1);
        m_out += "]";
        return;
      default:
        m_out += ".b[\"c\"]";
        return;
    }
  }

  void Leaf() {
    if (m_current != nullptr && Pick(3) != 0) {
      ReadName();
    } else {
      Constant();
    }
  }

  // The operators that may join texts take a constant on one side.
  void Binary(int depth) {
    static const char* const kOperators[] = {
        "+", "~",  "-", "*",  "/",  "%",  "&",   "|",   "^",  "<<", ">>",  ">>>",
        "<", "<=", ">", ">=", "==", "!=", "===", "!==", "&&", "||", "and", "or",
    };
    std::string op = kOperators[Pick(static_cast<int>(std::size(kOperators)))];
    // Full-ecma mode has no word operators.
    if (m_mode == EFuzzMode::kFull && (op == "and" || op == "or")) op = "-";
    const bool joinsTexts = op == "+" || op == "~";
    m_out += "(";
    if (joinsTexts && Pick(2) == 0) {
      Constant();
      m_out += " " + op + " ";
      Expression(depth + 1);
    } else {
      Expression(depth + 1);
      m_out += " " + op + " ";
      if (joinsTexts) {
        Constant();
      } else {
        Expression(depth + 1);
      }
    }
    m_out += ")";
  }

  void Unary(int depth) {
    switch (Pick(m_mode == EFuzzMode::kFull ? 4 : 5)) {
      case 0:
        m_out += "-(";
        Expression(depth + 1);
        m_out += ")";
        return;
      case 1:
        m_out += "!(";
        Expression(depth + 1);
        m_out += ")";
        return;
      case 2:
        // typeof takes a primary only.
        m_out += "typeof ";
        ReadName();
        return;
      case 3:
        m_out += "[~](";
        Expression(depth + 1);
        m_out += ")";
        return;
      default:
        m_out += "not (";
        Expression(depth + 1);
        m_out += ")";
        return;
    }
  }

  void AssignmentValue(int depth) {
    m_out += "(";
    if (!Target()) {
      m_out.pop_back();
      Constant();
      return;
    }
    switch (Pick(5)) {
      case 0:
        m_out += " = ";
        Expression(depth + 1);
        break;
      case 1:
        m_out += " += ";
        Constant();
        break;
      case 2:
        m_out += Pick(2) == 0 ? " -= " : " *= ";
        Expression(depth + 1);
        break;
      case 3:
        m_out += Pick(2) == 0 ? "++" : "--";
        break;
      default:
        m_out += " <<= ";
        Expression(depth + 1);
        break;
    }
    m_out += ")";
  }

  // A call of a function of the script, itself included, with the depth counted down; none in
  // nested loops and at most kPreparedFuzzMaxCallSites per body, so that calls stay few.
  bool Call() {
    if (m_callSites >= kPreparedFuzzMaxCallSites || m_loopDepth > 1) return false;
    ++m_callSites;
    const int callee = Pick(m_functionCount);
    int arguments = m_functions[callee].parameters;
    if (!Native() && Pick(4) == 0) arguments = Pick(kPreparedFuzzMaxParameters + 2);
    m_out += "f" + std::to_string(callee) + "(d - 1";
    for (int a = 0; a < arguments; ++a) {
      m_out += ", ";
      Expression(kPreparedFuzzMaxExpressionDepth - 1);
    }
    m_out += ")";
    return true;
  }

  // ---- Statements -------------------------------------------------------------------------

  void Block(int blockDepth) {
    m_out += "{\n";
    const int count = 1 + Pick(3);
    for (int s = 0; s < count; ++s) Statement(blockDepth + 1);
    m_out += "}\n";
  }

  void Statement(int blockDepth) {
    if (m_statements >= kPreparedFuzzMaxStatements) return;
    ++m_statements;
    const bool canNest = blockDepth < kPreparedFuzzMaxBlockDepth;
    switch (Pick(20)) {
      case 0:
      case 1:
        if (Target()) {
          m_out += " = ";
          Expression(0);
          End();
          return;
        }
        break;
      case 2:
        if (Target()) {
          static const char* const kCompound[] = {
              " -= ", " *= ", " /= ", " %= ", " &= ", " |= ", " ^= ", " <<= ", " >>= ", " >>>= "};
          if (Pick(3) == 0) {
            m_out += " += ";
            Constant();
          } else {
            m_out += kCompound[Pick(static_cast<int>(std::size(kCompound)))];
            Expression(1);
          }
          End();
          return;
        }
        break;
      case 3:
        if (Target()) {
          m_out += Pick(2) == 0 ? "++" : "--";
          End();
          return;
        }
        break;
      case 4:
        if (canNest) {
          m_out += "if (";
          Expression(1);
          m_out += ") ";
          Block(blockDepth);
          if (Pick(2) == 0) {
            m_out += "else ";
            Block(blockDepth);
          }
          return;
        }
        break;
      case 5:
      case 6:
        if (canNest && m_loopDepth < kPreparedFuzzMaxLoopDepth) {
          Loop(blockDepth);
          return;
        }
        break;
      case 7:
        if (m_loopDepth > 0) {
          Jump();
          return;
        }
        break;
      case 8:
        m_out += "if (";
        Expression(1);
        m_out += ") return ";
        Expression(1);
        End();
        return;
      case 9:
        if (canNest) {
          Try(blockDepth);
          return;
        }
        break;
      case 10:
        if (canNest) {
          Switch(blockDepth);
          return;
        }
        break;
      case 11:
        if (Call()) {
          End();
          return;
        }
        break;
      case 12:
        m_out += "var v" + std::to_string(Pick(kPreparedFuzzMaxLocals + 1)) + " = ";
        Expression(1);
        End();
        return;
      case 13:
        TextRun();
        return;
      case 14:
        if (canNest && (m_current->hasObject || m_current->hasArray)) {
          const bool overObject = m_current->hasObject && (!m_current->hasArray || Pick(2) == 0);
          const char* table = overObject ? "o" : "arr";
          m_out += std::string("for (k in ") + table + ") {\necho k, \"=\", " + table + "[k], \" \"";
          End();
          m_out += "}\n";
          return;
        }
        break;
      case 15:
        if (Pick(4) == 0) {
          Fault();
          return;
        }
        break;
      default:
        break;
    }
    m_out += "echo ";
    Expression(0);
    m_out += ", \" \"";
    End();
  }

  // A loop over a counter of its own, which only the loop changes: for, while and do-while
  // step it first thing, so that a continue cannot skip the step.
  void Loop(int blockDepth) {
    const std::string counter = "i" + std::to_string(m_loopDepth);
    const std::string bound = std::to_string(kPreparedFuzzLoopBound);
    const int kind = Pick(Native() ? 4 : 3);
    ++m_loopDepth;
    switch (kind) {
      case 0:
        m_out += "for (var " + counter + " = 0; " + counter + " < " + bound + "; " + counter + "++) ";
        Block(blockDepth);
        break;
      case 1:
        m_out += "var " + counter + " = 0";
        End();
        m_out += "while (" + counter + " < " + bound + ") {\n" + counter + "++";
        End();
        LoopBody(blockDepth);
        m_out += "}\n";
        break;
      case 2:
        m_out += "var " + counter + " = 0";
        End();
        m_out += "do {\n" + counter + "++";
        End();
        LoopBody(blockDepth);
        m_out += "} while (" + counter + " < " + bound + ")";
        End();
        break;
      default:
        m_out += "for " + counter + " = 1 to " + bound + " ";
        Block(blockDepth);
        break;
    }
    --m_loopDepth;
  }

  void LoopBody(int blockDepth) {
    const int count = 1 + Pick(3);
    for (int s = 0; s < count; ++s) Statement(blockDepth + 1);
  }

  void Jump() {
    m_out += "if (";
    Expression(1);
    m_out += ") ";
    const bool counted = m_loopDepth > 1 && Pick(2) == 0;
    m_out += Pick(2) == 0 ? "break" : "continue";
    if (counted) m_out += "(2)";
    End();
  }

  void Try(int blockDepth) {
    m_out += "try {\n";
    const int count = 1 + Pick(2);
    for (int s = 0; s < count; ++s) Statement(blockDepth + 1);
    if (Pick(2) == 0) {
      m_out += "if (";
      Expression(1);
      m_out += ") throw ";
      Expression(1);
      End();
    }
    m_out += "} catch (e) {\n";
    ++m_inCatch;
    m_out += "echo \"c\", typeof e, \" \"";
    End();
    if (Pick(2) == 0) Statement(blockDepth + 1);
    --m_inCatch;
    m_out += "}";
    if (Pick(2) == 0) {
      m_out += " finally ";
      Block(blockDepth);
    } else {
      m_out += "\n";
    }
  }

  void Switch(int blockDepth) {
    m_out += "switch (";
    Expression(1);
    m_out += ") {\n";
    const int cases = 1 + Pick(3);
    for (int c = 0; c < cases; ++c) {
      if (c == cases - 1 && Pick(2) == 0) {
        m_out += "default:\n";
      } else {
        m_out += "case ";
        Constant();
        m_out += ":\n";
      }
      Statement(blockDepth + 1);
      if (Pick(2) == 0) {
        m_out += "break";
        End();
      }
    }
    m_out += "}\n";
  }

  // A text run that makes and changes names of the call.
  void TextRun() {
    static const char* const kTexts[] = {
        "eval(\"v0 = v0 ~ 1\")",
        "eval(\"var v3 = d * 2\")",
        "eval(\"var v0 = 5; p0 = 7\")",
        "eval(\"v1 = typeof v2\")",
    };
    m_out += kTexts[Pick(static_cast<int>(std::size(kTexts)))];
    End();
  }

  // Something that ends the run with an error: a function nobody defined, a value called as a
  // function, a method the object lacks, a throw outside any try.
  void Fault() {
    switch (Pick(4)) {
      case 0:
        m_out += "nofn(";
        Expression(1);
        m_out += ")";
        break;
      case 1:
        m_out += "d(1)";
        break;
      case 2:
        m_out += m_current->hasObject ? "o.nomethod(1)" : "nofn()";
        break;
      default:
        m_out += "if (";
        Expression(1);
        m_out += ") throw ";
        Constant();
        break;
    }
    End();
  }

  const uint8_t* m_data;
  size_t m_size;
  size_t m_position = 0;
  uint64_t m_state = 0xcbf29ce484222325ULL;  // FNV-1a of the input
  std::string m_out;
  EFuzzMode m_mode = EFuzzMode::kNative;
  bool m_recordsEntered = false;
  bool m_runsAgain = false;
  CFuzzFunction m_functions[kPreparedFuzzMaxFunctions];
  int m_functionCount = 0;
  const CFuzzFunction* m_current = nullptr;
  int m_callSites = 0;
  int m_statements = 0;
  int m_loopDepth = 0;
  int m_inCatch = 0;
};

// The nodes the enter hook saw in one run: how many, and a hash of their kinds, places and
// keys in the order seen.
uint64_t g_preparedFuzzEnteredHash = 0;
uint64_t g_preparedFuzzEnteredCount = 0;

void PreparedFuzzRecordEnter(QNBExecContext& context, TreeNode& node) {
  const uint64_t fields[] = {static_cast<uint64_t>(node.GetDirectKind()),
                             static_cast<uint64_t>(node.GetRow()),
                             static_cast<uint64_t>(static_cast<uint32_t>(node.GetKey()))};
  for (uint64_t field : fields)
    g_preparedFuzzEnteredHash = (g_preparedFuzzEnteredHash ^ field) * 0x100000001b3ULL;
  ++g_preparedFuzzEnteredCount;
  QNB::ContextEnterHook(context, node);
}

struct CPreparedFuzzRun {
  QNB::CEvalTestRunner::CResult result;
  uint64_t enteredHash = 0;
  uint64_t enteredCount = 0;
};

bool PreparedFuzzSame(const CPreparedFuzzRun& a, const CPreparedFuzzRun& b) {
  return a.result.ran == b.result.ran && a.result.echo == b.result.echo &&
         a.result.echoed == b.result.echoed && a.result.log == b.result.log &&
         a.result.lastError == b.result.lastError && a.enteredHash == b.enteredHash &&
         a.enteredCount == b.enteredCount;
}

void PreparedFuzzPrint(const char* title, const CPreparedFuzzRun& run) {
  std::fprintf(stderr,
               "---- %s: ran %d, last error %d, %llu nodes entered (hash %016llx), echo %s the echoed text\n"
               "-- echoed:\n%s\n-- log:\n%s\n",
               title, run.result.ran ? 1 : 0, run.result.lastError,
               static_cast<unsigned long long>(run.enteredCount),
               static_cast<unsigned long long>(run.enteredHash),
               run.result.echo == run.result.echoed ? "is" : "is not", run.result.echoed.c_str(),
               run.result.log.c_str());
}

[[noreturn]] void PreparedFuzzFail(const char* what, const std::string& script, const CPreparedFuzzRun& tree,
                                   const CPreparedFuzzRun& other) {
  std::fprintf(stderr, "PreparedBodyFuzz: %s\n---- script:\n%s\n", what, script.c_str());
  PreparedFuzzPrint("tree", tree);
  PreparedFuzzPrint("prepared", other);
  std::abort();
}

CPreparedFuzzRun PreparedFuzzRunTree(QNB::CEvalTestRunner& runner, TreeNode* program) {
  g_preparedFuzzEnteredHash = 0xcbf29ce484222325ULL;
  g_preparedFuzzEnteredCount = 0;
  CPreparedFuzzRun run;
  run.result = runner.RunTree(program);
  run.enteredHash = g_preparedFuzzEnteredHash;
  run.enteredCount = g_preparedFuzzEnteredCount;
  return run;
}

}  // namespace

// Lets the main thread's stack grow as large as a script thread's, so that the engine runs the
// scripts here instead of on a thread it makes and joins for every run (as the orbisk runner
// does). A hard limit below that size leaves it as it is; the runs then go to threads.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  // Room above the first frame for the arguments and the environment.
  constexpr rlim_t kWanted = QNB::kScriptStackSize + 1024 * 1024;
  rlimit limit{};
  if (getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < kWanted &&
      (limit.rlim_max == RLIM_INFINITY || limit.rlim_max >= kWanted)) {
    limit.rlim_cur = kWanted;
    static_cast<void>(setrlimit(RLIMIT_STACK, &limit));
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kPreparedFuzzMaxInput) size = kPreparedFuzzMaxInput;
  CPreparedFuzzWriter writer(data, size);
  const std::string script = writer.Write();

  // The script manager that text runs ask to run their text; made once, before any runner, so
  // that each runner's hooks replace its own. It lives as long as the process.
  static QNBExecuter* const executer = new QNBExecuter;
  static_cast<void>(executer);

  QNB::CEvalTestRunner runner;
  runner.OpenLog();
  // The executer's first text run registers its built-ins and logs; the first run of all
  // installs the engine's own enter hook.
  static bool warmedUp = false;
  if (!warmedUp) {
    static_cast<void>(runner.Run("{ eval(\"1\") }"));
    warmedUp = true;
  }
  const QNB::NodeEnterHook savedHook = QNB::g_treeEnterHook;
  if (writer.RecordsEntered()) QNB::SetNodeEnterHook(&PreparedFuzzRecordEnter);

  QNB::SetPreparedBodies(false);
  TreeNode* program = runner.Parse(script);
  const CPreparedFuzzRun tree = PreparedFuzzRunTree(runner, program);
  if (program == nullptr || tree.result.syntaxErrors != 0) {
    std::fprintf(stderr, "PreparedBodyFuzz: the generator wrote a script that does not parse:\n%s\n",
                 script.c_str());
    std::abort();
  }
  // A tree keeps what a run leaves in its nodes (the enter hook sees some of it), so a second
  // run of each form is compared with the second run of the other.
  CPreparedFuzzRun treeAgain;
  if (writer.RunsAgain()) treeAgain = PreparedFuzzRunTree(runner, program);
  QNB::SetPreparedBodies(true);
  program = runner.Parse(script);
  const CPreparedFuzzRun prepared = PreparedFuzzRunTree(runner, program);
  CPreparedFuzzRun preparedAgain;
  if (writer.RunsAgain()) preparedAgain = PreparedFuzzRunTree(runner, program);
  QNB::SetNodeEnterHook(savedHook);

  if (tree.result.echoed.empty() && tree.result.log.empty()) {
    std::fprintf(stderr, "PreparedBodyFuzz: the script ran without output:\n%s\n", script.c_str());
    std::abort();
  }
  if (!PreparedFuzzSame(tree, prepared)) {
    PreparedFuzzFail("the prepared form differs from the tree", script, tree, prepared);
  }
  if (!PreparedFuzzSame(treeAgain, preparedAgain)) {
    PreparedFuzzFail("the prepared form differs from the tree when the tree runs again", script, treeAgain,
                     preparedAgain);
  }
  return 0;
}
