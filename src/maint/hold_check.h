#pragma once

namespace vlm {

class ForwardDb;
struct Databases;

// Holds every system that has let too much mail pile up or has not called for too long, and tells both sysops. The
// areas and the systems must be open.
void CheckHold(Databases& databases, ForwardDb& forward);

}  // namespace vlm
