// PDXP: extension values (PDEXTEN records in PDEXTENS) of the object that is the
// current member of a named set.
#pragma once

#include <string>
#include <string_view>

// Stores value under key for the current member of objset ("PDSETS" ...): updates the
// value there or creates one. An empty value is stored like any other.
void PDXP_STORE(std::string_view objset, std::string_view key, std::string_view value);
// The value under key (empty when there is none); true when found.
bool PDXP_FIND(std::string_view objset, std::string_view key, std::string& value);
// Deletes the value under key when there is one.
void PDXP_DELETE(std::string_view objset, std::string_view key);
// Steps to the next extension value of the current owner of PDEXTENS (the first
// when none is current); true at the end of the set.
bool PDXP_NEXT(std::string_view set);
