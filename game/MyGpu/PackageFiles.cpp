#include "game/MyGpu/PackageFiles.h"

#include <memory>
#include <vector>

#include "runtime/net/LocalFileRequest.h"

TextLoader packageFileLoader(rt::Application& app)
{
    // The requests live as long as the loader, so none is dropped while it
    // is still sending its answer.
    auto requests = std::make_shared<std::vector<std::unique_ptr<rt::net::LocalFileRequest>>>();
    return [&app, requests](const std::string& path, TextDone done) {
        auto& request = requests->emplace_back(std::make_unique<rt::net::LocalFileRequest>(app));
        auto finish = std::make_shared<TextDone>(std::move(done));
        rt::net::LocalFileRequest* r = request.get();
        r->complete.connect([r, finish] { (*finish)(r->data(), ""); });
        r->ioError.connect([finish](const std::string& message) { (*finish)(std::nullopt, message); });
        r->load(path);
    };
}
