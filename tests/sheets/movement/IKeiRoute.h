#pragma once
// A movement route for the movement sheets: one cut class and one fill class, the class
// volumes, balances and operations of each station set by hand.
#include "movement/MoveRoute.h"
#include "movement/IdoState.h"
#include "route/RosData.h"

#include <QString>

struct IKeiStation {
  double cutRaw = 0, cut = 0, fillRaw = 0, fill = 0;
  double zan0 = 0, fus0 = 0, zan = 0, fus = 0, fukaKiri = 0, fukaMori = 0;
};

struct IKeiRoute : MoveRoute {
  std::vector<IKeiStation> vols{IKeiStation{}};

  IKeiRoute() {
    ros.USEMENCHO = 1;
    ros.SOKKETA = 1;
    ros.DORKETA = 1;
    ros.DSK_PRN.PLSOUT = 1;
    ros.IDO_PRN.SOKUPDOWN = 1;
    ros.IIDOKEI_PRN.HYODAI = QStringLiteral("土量移動計算表");
    ros.RosInf.ROSNAME = QStringLiteral("本線");
    kub(QStringLiteral("A"), 0);
    kub(QStringLiteral("C"), 1);
    st.IdoKubList.resize(2);
    st.IdoKubList[1][1] = 1;
    st.IdoKubList[1][2] = 2;
    st.IdoKiriCnt = st.IdoMoriCnt = 1;
  }

  Long add(const QString& name1, const QString& name2, const QString& tankyo, const IKeiStation& v = {}) {
    vols.push_back(v);
    return station(name1, name2, tankyo);
  }
  // n stations NO.1.. 10 m apart.
  void stations(int n) {
    for (int k = 1; k <= n; ++k) add(QStringLiteral("NO."), QString::number(k), k == 1 ? QStringLiteral("0") : QStringLiteral("10"));
  }
  void op(Long s, Integer act, Long partner, double ryo) {
    SokRec& rec = ros.SokData[size_t(s)];
    if (rec.ACTION.empty()) rec.ACTION.resize(1);
    rec.ACTION.push_back(ActRec{0, act, partner, 0, ryo, {}});
    rec.ACTCNT = Long(rec.ACTION.size()) - 1;
  }
  // Usable stations for PLSOUT 0.
  void usable(const std::vector<Long>& list) {
    ros.DSK_PRN.PLSOUT = 0;
    st.NoKuiList = {0};
    st.NoKuiList.insert(st.NoKuiList.end(), list.begin(), list.end());
    st.NoKuiCnt = Long(list.size());
  }
  // Fills the class volumes and balances and makes this the running program's route.
  void install() {
    st.IdoKubVol.reset(ros.SOKCNT, ros.KUBCNT);
    for (auto* v : {&st.IdoZan0, &st.IdoFus0, &st.IdoZan, &st.IdoFus, &st.IdoFukaKiri, &st.IdoFukaMori}) v->assign(1, 0);
    for (Long i = 1; i <= ros.SOKCNT; ++i) {
      const IKeiStation& v = vols[size_t(i)];
      st.IdoKubVol.set(i, 1, 1, 1, v.cutRaw);
      st.IdoKubVol.set(i, 1, 1, 2, v.cut);
      st.IdoKubVol.set(i, 2, 1, 1, v.fillRaw);
      st.IdoKubVol.set(i, 2, 1, 2, v.fill);
      st.IdoZan0.push_back(v.zan0);
      st.IdoFus0.push_back(v.fus0);
      st.IdoZan.push_back(v.zan);
      st.IdoFus.push_back(v.fus);
      st.IdoFukaKiri.push_back(v.fukaKiri);
      st.IdoFukaMori.push_back(v.fukaMori);
    }
    Ros() = ros;
    Ido() = st;
  }
};
