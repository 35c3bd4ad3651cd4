#pragma once
// The plant's database as the settings name it: a PostgreSQL URL
// ("postgresql://user:password@host:5432/plant"), checked when a program
// starts, and named in messages without its password.

#include <string>

namespace zrm {

// True when `url` is a postgresql:// or postgres:// URL that libpq takes and
// whose ports are numbers 1..65535; otherwise `why` says what is wrong.
bool CheckDatabaseUrl(const std::string& url, std::string& why);

// The database `url` names, without its password ("postgresql://user@host:
// 5432/plant"): for messages, and the key of what was sent to it.
std::string DatabaseLabel(const std::string& url);

}  // namespace zrm
