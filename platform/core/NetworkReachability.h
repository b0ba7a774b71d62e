// Whether the device can reach the internet at all, and over which kind of
// network, as the operating system reports it. The headless platform reports
// a local network unless a test or the runner says otherwise.
#pragma once

namespace platform {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

class Network {
public:
    static NetworkReachability internetReachability() { return s_reachability; }
    static void SetInternetReachability(NetworkReachability reachability) {
        s_reachability = reachability;
    }

private:
    static inline NetworkReachability s_reachability =
        NetworkReachability::ReachableViaLocalAreaNetwork;
};

}  // namespace platform
