// ConnectSecrets.h - connect strings with their secrets hidden, for logs and messages.
//
// A connect string is a list of "name=value" pairs separated by ";" (ODBC braces "{...}" may
// hold a ";" inside a value). Every value whose name says it is a secret - PWD, PASSWORD, KEY or
// any name holding "PWD", "PASSWORD", "PASSPHRASE", "KEY", "SECRET" or "TOKEN", without case -
// becomes "***"; everything else stays as written, so the text still tells which database failed.
#pragma once

#include "foundation/text/CLunexString.h"

CLunexString MaskConnectSecrets(const CLunexString& connect);
