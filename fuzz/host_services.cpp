// Feeds outside input of the host's services to their readers: the store
// service's answers, the recorded payments file and the login's loopback
// request. The first byte picks the reader.
#include "platform/host/HostSocialLogin.h"
#include "platform/host/HostStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 5) {
    case 0: {
        std::vector<HostStore::Product> products;
        if (HostStore::parseProducts(text, products))
            for (const HostStore::Product& product : products)
                if (product.id.empty())
                    abort();
        break;
    }
    case 1: {
        HostStore::Payment payment;
        if (HostStore::parsePayment(text, payment) && payment.state.empty())
            abort();
        std::vector<HostStore::Restored> restored;
        std::string error;
        HostStore::parseRestore(text, restored, error);
        break;
    }
    case 2: {
        // What is read back is written again unchanged.
        std::vector<HostStore::Record> records;
        if (HostStore::parseRecords(text, records)) {
            std::vector<HostStore::Record> again;
            if (!HostStore::parseRecords(HostStore::serializeRecords(records), again) || again.size() != records.size())
                abort();
        }
        break;
    }
    case 3: {
        std::string code, state, error;
        if (HostSocialLogin::parseCallbackRequest(text, code, state, error) &&
            text.size() > HostSocialLogin::kRequestLimit)
            abort();
        break;
    }
    default: {
        std::string token;
        if (HostSocialLogin::parseTokenAnswer(text, token) && token.empty())
            abort();
        break;
    }
    }
    return 0;
}
