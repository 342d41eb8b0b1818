#pragma once

#include <string_view>

namespace vlm {

struct Databases;
struct UserRec;

// Rebuilds an area, or a user's private mail, without its deleted and expired entries; expired files go to the
// overflow area, in the name of `user`. Unless forced, a public message area waits until it is full.
void Base_Crunch(Databases& databases, const UserRec& user, std::string_view areaName, bool force);

}  // namespace vlm
