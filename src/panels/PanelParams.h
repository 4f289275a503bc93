#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace game {

// A named set of records on a panel. T must offer Equals(key). Sets of both kinds
// (PanelAnchorParams, PanelStackParams) derive from PanelParams<PanelParam>.
template <class T>
class PanelParams : public platform::Component {
public:
    std::string _id;
    std::vector<T> paramList;

    // The first set of either kind on `item` itself whose identifier is `panelParamsId`.
    static PanelParams* FindByParamId(const platform::SceneObject* item,
                                      std::string_view panelParamsId) {
        if (!item) return nullptr;
        for (PanelParams* set : item->GetComponents<PanelParams>()) {
            if (set->_id == panelParamsId) return set;
        }
        return nullptr;
    }

    int FindParamIndexWithKey(std::string_view key) const {
        for (std::size_t i = 0; i < paramList.size(); ++i) {
            if (paramList[i].Equals(key)) return static_cast<int>(i);
        }
        return -1;
    }

    // A copy of the first record with `key`; the default record when there is none.
    static T FindParamWithKey(const PanelParams& panelParams, std::string_view key) {
        const int index = panelParams.FindParamIndexWithKey(key);
        return index < 0 ? T{} : panelParams.paramList[static_cast<std::size_t>(index)];
    }

    // Replaces the whole record found for `key` (its key included).
    void SetParam(const T& param, std::string_view key) {
        const int index = FindParamIndexWithKey(key);
        if (index < 0) {
            platform::Log::Warning("PanelParams - Unable to find index for key:" +
                                   std::string(key));
            return;
        }
        paramList[static_cast<std::size_t>(index)] = param;
    }
};

}  // namespace game
