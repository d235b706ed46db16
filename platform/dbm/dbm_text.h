// The dictionary's text form, read by dictload and written by dictdump: each
// record with its type, its items and its place in each set. A dump is
// canonical (loading it and dumping again gives the same text).
//
//   dictionary 1                      the first statement of every file
//   # a comment, to the end of the line
//   record PDRECORD CUSTOMER          a record, its type and a label (a number
//     PDRNAME "CUSTOMER"              is the record's database key)
//     PDRHSTRY 3                      items: texts and characters quoted (UTF-8,
//     in PDRECS ORDERS                \" \\ \xNN), integers in decimal
//     in PDAREC CUSTAREA at 2         a member of the set under that owner, at
//     in PDRREFS                      that place (system-owned sets: no owner)
//   record RFE
//     entry "    1" "ORDNO" 0 "K" " " " " " "   one relation field entry
//   raw 0a4f...                       the whole area in hex (written by the
//                                     dumper only for areas its items cannot say)
//
// Members of a set kept in insertion order stand in the order of their "at"
// numbers, then of the file; sorted sets order by key, and members with equal
// keys by "at", then by the file.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/dbm/dbm_store.h"

namespace plat::dbm::text {

// Loads a text into a new dictionary file (replacing one that exists only when
// replace is set; the new file takes its place at once, whole). error has the
// form "source:line: message".
bool load(std::string_view text, std::string_view source, const std::string& path, bool replace,
          std::string& error);

// Loads a text into an empty, open dictionary, in one transaction; labels, when
// given, receives each labelled record's database key.
bool load_into(Store& store, std::string_view text, std::string_view source, std::string& error,
               std::map<std::string, DBKEY>* labels = nullptr);

// The canonical text form of the whole dictionary.
bool dump(Store& store, std::string& out, std::string& error);

} // namespace plat::dbm::text
