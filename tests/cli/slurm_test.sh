#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The README's Slurm arrays, run on a real Slurm: a one-node cluster of this
# machine (munged, slurmctld and slurmd from Debian's packages, configured
# for its cores) in a scratch folder, on ports of its own, stopped at the
# end. Each recipe is taken from the README as written, with its grid and
# repeats made small enough for a test (the only change), and run as a user
# types it (the script written, submitted and waited for, the shards
# merged); the result is compared byte for byte with the same scan run
# whole.
#
#   slurm_test.sh TOLVANE_CLI README
#
# Exits 77 (skipped, saying why) where Slurm is not installed or cannot
# run here (it needs root for its daemons).
set -uo pipefail
cli=$(realpath "$1")
readme=$(realpath "$2")
fail() { echo "slurm: $*" >&2; exit 1; }
skip() { echo "slurm: skipped: $*"; exit 77; }

for program in munged slurmctld slurmd sbatch sinfo; do
    command -v "$program" >/dev/null || skip "$program is not installed (Debian: munge, slurmctld, slurmd, slurm-client; scripts/install-deps.sh --check installs them)"
done
(( EUID == 0 )) || skip "Slurm's daemons run as root here, and this is not root"

work=$(mktemp -d /tmp/tolvane-slurm.XXXXXX)
chmod 700 "$work"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${pids[@]}"; do
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT

# A port nothing listens on, drawn from the upper range.
free_port() {
    local port
    for _ in $(seq 100); do
        port=$(( RANDOM % 20000 + 30000 ))
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            echo "$port"
            return
        fi
    done
    fail "no free port found"
}

# Everything on loopback: the controller and the node are this machine at
# 127.0.0.1, whatever its name resolves to.
# munge: a key of our own, its socket in the scratch folder.
mkdir -p "$work/munge" "$work/state" "$work/spool" "$work/jobs"
chmod 700 "$work/munge"
dd if=/dev/urandom of="$work/munge/munge.key" bs=1024 count=1 status=none
chmod 400 "$work/munge/munge.key"
munged --force --key-file="$work/munge/munge.key" --socket="$work/munge/socket" --pid-file="$work/munge/pid" \
    --log-file="$work/munge/log" --seed-file="$work/munge/seed" >"$work/munge/out" 2>&1 ||
    fail "munged did not start: $(cat "$work/munge/out" "$work/munge/log" 2>/dev/null)"
pids+=("$(cat "$work/munge/pid")")

host=$(hostname -s)
cores=$(nproc)
cat >"$work/slurm.conf" <<EOF
ClusterName=tolvanetest
SlurmctldHost=$host(127.0.0.1)
SlurmUser=root
SlurmdUser=root
SlurmctldPort=$(free_port)
SlurmdPort=$(free_port)
AuthType=auth/munge
AuthInfo=socket=$work/munge/socket
CredType=cred/munge
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/slurmctld.log
SlurmdLogFile=$work/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SchedulerType=sched/builtin
SchedulerParameters=sched_interval=1,sched_min_interval=0
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
MpiDefault=none
ReturnToService=2
JobCompType=jobcomp/none
AccountingStorageType=accounting_storage/none
JobAcctGatherType=jobacct_gather/none
MaxArraySize=1001
NodeName=$host NodeAddr=127.0.0.1 NodeHostname=$host CPUs=$cores State=UNKNOWN
PartitionName=tolvane Nodes=ALL Default=YES MaxTime=INFINITE State=UP
EOF
export SLURM_CONF=$work/slurm.conf
slurmctld -D -i -f "$work/slurm.conf" >"$work/slurmctld.out" 2>&1 &
pids+=($!)
slurmd -D -f "$work/slurm.conf" >"$work/slurmd.out" 2>&1 &
pids+=($!)
ready=
for _ in $(seq 300); do
    state=$(sinfo -h -o %t 2>/dev/null | head -n1)
    [[ $state == idle ]] && { ready=1; break; }
    sleep 0.2
done
[[ -n $ready ]] || fail "the node did not come up: $(sinfo 2>&1; tail -n 20 "$work/slurmctld.log" "$work/slurmd.log" "$work/slurmctld.out" "$work/slurmd.out" 2>/dev/null)"

# The README's recipes, each from its "mkdir -p" to the blank line: typed
# into a shell as they stand, in a folder of the test's.
mapfile -t recipes < <(awk '/^    mkdir -p / { n++; inside = 1 } inside && /^$/ { inside = 0 } inside { print n }' "$readme" | sort -u)
(( ${#recipes[@]} >= 3 )) || fail "the README holds ${#recipes[@]} Slurm recipes; three were expected (well mixed, over graphs, the published results)"

# As the README says: tolvane-cli on the PATH the jobs are submitted with.
export PATH="$(dirname "$cli"):$PATH"
for n in "${recipes[@]}"; do
    job=$work/jobs/$n
    mkdir -p "$job"
    awk -v n="$n" '/^    mkdir -p / { k++; inside = (k == n) } inside && /^$/ { inside = 0 } inside { sub(/^    /, ""); print }' "$readme" >"$job/recipe.sh"
    # Small enough for a test: the grids and repeats (the published results
    # quick), nothing else.
    sed -i -e 's/S=0:40:0\.0001/S=10:14:0.05/' -e 's/--repeats 1000/--repeats 20/' \
        -e 's/er:10000,Z/er:300,Z/' -e 's/Z=0\.5:10:0\.05/Z=1:5:0.25/' -e 's/--repeats 200/--repeats 6/' \
        -e 's/reproduce all --plot/reproduce all --quick --plot/' "$job/recipe.sh"
    grep -q -- '--shard' "$job/recipe.sh" || fail "recipe $n has no --shard"
    grep -q -- 'sbatch --wait' "$job/recipe.sh" || fail "recipe $n does not wait for its array"
    grep -q -- 'tolvane-cli merge' "$job/recipe.sh" || fail "recipe $n does not merge the shards"
    (cd "$job" && timeout 600 bash -e recipe.sh) >"$job/recipe.out" 2>&1 ||
        fail "recipe $n failed: $(cat "$job/recipe.out"; cat "$job"/*/slurm-*.out 2>/dev/null | head -n 20; tail -n 20 "$work/slurmctld.log")"
    folder=$(sed -n '1s/^mkdir -p \([^ ]*\) .*/\1/p' "$job/recipe.sh")
    script=$(sed -n "s/^cat > \([^ ]*\) <<'EOF'$/\1/p" "$job/recipe.sh")
    [[ -n $folder && -n $script ]] || fail "recipe $n: no folder or script in it"
    here=$job/$folder
    tasks=$(grep -o -- '--array=0-[0-9]*' "$here/$script" | head -n1 | cut -d- -f4)
    parts=$(ls "$here"/part-*.json 2>/dev/null | wc -l)
    (( parts == tasks + 1 )) || fail "recipe $n wrote $parts shards of $((tasks + 1))"
    ! ls "$here"/*.partial >/dev/null 2>&1 || fail "recipe $n left partial shards"
    if grep -q 'tolvane-cli reproduce' "$here/$script"; then
        # The published results run whole: the same report but for its
        # timings, the same figures.
        names=$(awk '/tolvane-cli reproduce/ { for (i = 1; i <= NF; i++) if ($i == "reproduce") { while (++i <= NF && $i !~ /^--/) printf "%s ", $i; exit } }' "$here/$script")
        (cd "$here" && tolvane-cli reproduce $names --quick --plot whole-figures >whole.txt) || fail "recipe $n: the whole run failed"
        report=$(sed -n 's/^tolvane-cli merge .*> \([^ ]*\)$/\1/p' "$job/recipe.sh")
        diff <(grep -v ' s$' "$here/$report" | sed 's|figures/|whole-figures/|') <(grep -v ' s$' "$here/whole.txt") >/dev/null ||
            fail "recipe $n: the merged report differs from the whole run: $(diff "$here/$report" "$here/whole.txt" | head -n 5)"
        for picture in "$here"/whole-figures/*; do
            cmp -s "$picture" "$here/figures/$(basename "$picture")" || fail "recipe $n: the merged figure $(basename "$picture") differs"
        done
        echo "slurm: recipe $n: $((tasks + 1)) tasks, the published results merged equal to the whole run"
        continue
    fi
    # The same scan run whole, as the README says it is.
    whole=$(sed -n '/tolvane-cli scan/,/--format/p' "$here/$script" | tr -d '\\\n' |
        sed -e 's/--threads "[^"]*"//' -e 's/--shard "[^"]*"//' -e 's/--format json.*$/--format csv/')
    (cd "$here" && eval "$whole" >whole.csv) || fail "recipe $n: the whole scan failed: $whole"
    cmp -s "$here/whole.csv" "$here/scan.csv" || fail "recipe $n: the merged shards differ from the whole scan: $(diff "$here/whole.csv" "$here/scan.csv" | head -n 5)"
    echo "slurm: recipe $n: $((tasks + 1)) tasks, $(($(wc -l <"$here/whole.csv") - 1)) values, merged equal to the whole scan"
done

# A task that cannot find tolvane-cli fails the array and leaves no shard.
broken=$work/jobs/broken
mkdir -p "$broken"
awk '/^    mkdir -p / { k++; inside = (k == 1) } inside && /^$/ { inside = 0 } inside { sub(/^    /, ""); print }' "$readme" |
    sed -e 's/--array=0-99/--array=0-1/' -e '/^tolvane-cli merge/d' >"$broken/recipe.sh"
if (cd "$broken" && PATH=/usr/bin:/bin timeout 300 bash -e recipe.sh) >"$broken/recipe.out" 2>&1; then
    [[ -x /usr/bin/tolvane-cli ]] || fail "an array whose tasks cannot find tolvane-cli was reported as done"
else
    ! ls "$broken"/*/part-*.json >/dev/null 2>&1 || fail "a task that could not run tolvane-cli left a shard: $(ls "$broken"/*/)"
    echo "slurm: without tolvane-cli on the PATH, sbatch --wait fails and no shard is left"
fi
echo "slurm: the README's arrays run on a one-node Slurm and merge to the whole scans"
