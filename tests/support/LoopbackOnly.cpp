// Keeps every test, and every runner a test starts, off the network: runners refuse every
// host but the loopback (RINGFALL_NETWORK), and unless a test names its own addresses the
// remote configuration is asked for on the loopback's port 1, where nothing listens,
// instead of the deployment hosts of the shipped settings record.
#include <cstdlib>

namespace {

const bool kLoopbackOnly = [] {
    ::setenv("RINGFALL_NETWORK", "loopback", 0);
    ::setenv("RINGFALL_CONFIG_URI", "http://127.0.0.1:1/{0}/config/config_{1}.dat", 0);
    ::setenv("RINGFALL_CONFIG_FALLBACK_URI", "http://127.0.0.1:1/fallback/{0}/config/config_{1}.dat", 0);
    return true;
}();

}  // namespace
