/*
 * Turns the status of a bounded read into a Failure that names the reason, or an empty one for Ok.
 */
#include "BoundedRead.h"

namespace platform {

Failure readFailure(const ReadResult& r)
{
    switch (r.status) {
    case ReadStatus::Ok:
        return {};
    case ReadStatus::Missing:
        return {Reason::FileMissing, {}, {}, {}, Reason::None, {}};
    case ReadStatus::NotAFile:
        return {Reason::NotRegularFile, {}, {}, {}, Reason::None, {}};
    case ReadStatus::TooLarge:
        return {Reason::FileTooLarge, {}, {}, {}, Reason::None, {}};
    case ReadStatus::Unreadable:
        break;
    }
    // Only Unreadable gets here, the one status whose system error code is passed on.
    return systemFailure(Reason::FileNotRead, {}, r.error);
}

}  // namespace platform
