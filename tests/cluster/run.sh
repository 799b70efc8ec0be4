#!/usr/bin/env bash
# The README's cluster recipes, run as written: a one-node Slurm (munge, one slurmctld, two slurmd with
# node names and ports of their own on this machine) and ssh hosts on 127.0.0.1 for GNU parallel. Each
# recipe's merged sweep is compared, file by file, with the same sweep played unsharded.
#
#   tests/cluster/run.sh [BUILD_DIR]      (as root; `make cluster-test` installs what it needs first)
set -euo pipefail

here=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
work=$(mktemp -d /tmp/smithyard-cluster-XXXXXX)
base=$((20000 + $$ % 20000)) # ports of this run: the controller, two slurmd, sshd
pids=()

say() { printf '== %s\n' "$*"; }
stop_all() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [ -z "${KEEP:-}" ]; then rm -rf "$work"; else echo "kept $work"; fi
}
trap stop_all EXIT

# The README's block that follows the marker `<!-- cluster-test: NAME -->`, as written.
recipe() {
  awk -v name="$1" '
    $0 ~ "<!-- cluster-test: " name " -->" { found = 1; next }
    found && /^```/ { if (inside) exit; inside = 1; next }
    inside { print }' "$here/README.md"
}

# The program on the PATH of every shell here, and of a non-interactive ssh login (set by sshd below).
mkdir -p "$work/bin" "$work/run"
ln -s "$build/smithyard" "$work/bin/smithyard"
export PATH="$work/bin:$PATH"
cp "$here/content/shop.json" "$work/run/shop.json"

start_munge() {
  say "munge"
  dd if=/dev/urandom of="$work/munge.key" bs=1024 count=1 status=none
  chmod 0400 "$work/munge.key"
  munged --foreground --force --socket="$work/munge.sock" --key-file="$work/munge.key" \
    --pid-file="$work/munged.pid" --log-file="$work/munged.log" --seed-file="$work/munged.seed" &
  pids+=($!)
  for _ in $(seq 50); do [ -S "$work/munge.sock" ] && break; sleep 0.1; done
}

start_slurm() {
  say "slurm: slurmctld on $base, slurmd n1 on $((base + 1)) and n2 on $((base + 2))"
  mkdir -p "$work/slurm/state" "$work/slurm/n1" "$work/slurm/n2"
  cat >"$work/slurm/slurm.conf" <<CONF
ClusterName=smithyard-test
SlurmctldHost=localhost(127.0.0.1)
SlurmctldPort=$base
AuthType=auth/munge
AuthInfo=socket=$work/munge.sock
CredType=cred/munge
SlurmUser=root
SlurmdUser=root
StateSaveLocation=$work/slurm/state
SlurmdSpoolDir=$work/slurm/%n
SlurmctldPidFile=$work/slurm/slurmctld.pid
SlurmdPidFile=$work/slurm/slurmd-%n.pid
SlurmctldLogFile=$work/slurm/slurmctld.log
SlurmdLogFile=$work/slurm/slurmd-%n.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SwitchType=switch/none
MpiDefault=none
ReturnToService=2
SchedulerType=sched/backfill
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
JobCompType=jobcomp/none
AccountingStorageType=accounting_storage/none
NodeName=n1 NodeHostname=localhost NodeAddr=127.0.0.1 Port=$((base + 1)) CPUs=2 State=UNKNOWN
NodeName=n2 NodeHostname=localhost NodeAddr=127.0.0.1 Port=$((base + 2)) CPUs=2 State=UNKNOWN
PartitionName=test Nodes=n1,n2 Default=YES MaxTime=INFINITE State=UP
CONF
  export SLURM_CONF="$work/slurm/slurm.conf"
  slurmctld -D -i -f "$SLURM_CONF" &
  pids+=($!)
  sleep 0.5
  for node in n1 n2; do
    slurmd -D -N "$node" -f "$SLURM_CONF" &
    pids+=($!)
  done
  for _ in $(seq 100); do
    [ "$(sinfo -h -o %t 2>/dev/null | sort -u)" = "idle" ] && break
    sleep 0.2
  done
  sinfo
}

start_sshd() {
  say "sshd on 127.0.0.1:$((base + 3)) as host1 and host2"
  mkdir -p /run/sshd "$work/ssh"
  ssh-keygen -q -t ed25519 -N '' -f "$work/ssh/host_key"
  ssh-keygen -q -t ed25519 -N '' -f "$work/ssh/id"
  cp "$work/ssh/id.pub" "$work/ssh/authorized_keys"
  cat >"$work/ssh/sshd_config" <<CONF
Port $((base + 3))
ListenAddress 127.0.0.1
HostKey $work/ssh/host_key
AuthorizedKeysFile $work/ssh/authorized_keys
PidFile $work/ssh/sshd.pid
PermitRootLogin prohibit-password
PasswordAuthentication no
UsePAM no
StrictModes no
SetEnv PATH=$work/bin:/usr/local/bin:/usr/bin:/bin
CONF
  /usr/sbin/sshd -D -f "$work/ssh/sshd_config" -E "$work/ssh/sshd.log" &
  pids+=($!)
  for _ in $(seq 50); do [ -s "$work/ssh/sshd.pid" ] && break; sleep 0.1; done
  cat >"$work/ssh/config" <<CONF
Host host1 host2
  HostName 127.0.0.1
  Port $((base + 3))
  User root
  IdentityFile $work/ssh/id
  StrictHostKeyChecking no
  UserKnownHostsFile /dev/null
  LogLevel ERROR
CONF
  export PARALLEL_SSH="ssh -F $work/ssh/config"
  $PARALLEL_SSH host1 smithyard --version
}

# The merged sweep in $1 holds the very files of the sweep in $2.
same_sweep() {
  for f in sweep.csv percentiles.csv bands.svg time-use.csv; do
    cmp "$1/$f" "$2/$f" || { echo "FAIL: $1/$f differs from the unsharded sweep"; exit 1; }
  done
  echo "ok: $1 is the unsharded sweep, byte for byte"
}

run_recipe() {
  say "README recipe: $1"
  local script="$work/$1.sh"
  recipe "$1" >"$script"
  [ -s "$script" ] || { echo "FAIL: no README block marked cluster-test: $1"; exit 1; }
  sed 's/^/    /' "$script"
  (cd "$work/run" && source "$script")
}

start_munge
start_slurm
start_sshd

cd "$work/run"
say "the same sweep unsharded"
recipe unsharded >"$work/unsharded.sh"
(cd "$work/run" && source "$work/unsharded.sh" >/dev/null)

run_recipe parallel-local
same_sweep "$work/run/sweep-local" "$work/run/whole"

run_recipe parallel-ssh
merged=$(ls -d "$work"/run/clerk-* | grep -v -- '-[0-9]$' | head -1)
same_sweep "$merged" "$work/run/whole"
leftover=$(ls -d ~/.parallel/tmp/*/clerk-* 2>/dev/null || true)
[ -z "$leftover" ] || { echo "FAIL: the shards were left on the hosts: $leftover"; exit 1; }
if ls "$work/run" | grep -E -- '^clerk-.*-[0-9](\.tar)?$'; then echo "FAIL: shard folders left behind"; exit 1; fi

run_recipe slurm
for _ in $(seq 600); do
  [ -z "$(squeue -h 2>/dev/null)" ] && break
  sleep 0.5
done
merged=$(ls -d "$work"/run/sweep-*[0-9] 2>/dev/null | grep -v -- '-[0-9]*-[0-9]*$' | head -1)
[ -n "$merged" ] && [ -f "$merged/finished.json" ] || {
  echo "FAIL: the merge job left no finished sweep"; ls "$work/run"; cat "$work"/run/slurm-*.out 2>/dev/null; exit 1; }
same_sweep "$merged" "$work/run/whole"
if ls -d "$work"/run/sweep-*-[0-9] 2>/dev/null; then echo "FAIL: shard folders left behind"; exit 1; fi
say "all cluster recipes give the unsharded sweep"
